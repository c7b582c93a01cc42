// Events as method references: an event holds an object and one of its methods (or any callable) and
// fires only when assigned.
#pragma once

#include <functional>
#include <utility>

class TObject;

template <typename... Args>
class TEvent {
public:
    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <typename C, typename M>
    TEvent(C* object, M method)
        : handler_([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); })
    {
    }
    template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    TEvent(F f) : handler_(std::move(f))
    {
    }

    bool Assigned() const { return static_cast<bool>(handler_); }
    explicit operator bool() const { return Assigned(); }

    // Fires the handler when one is assigned; does nothing otherwise.
    void operator()(Args... args) const
    {
        if (handler_) {
            handler_(std::forward<Args>(args)...);
        }
    }

private:
    std::function<void(Args...)> handler_;
};

// The plain notify event: the sender.
using TNotifyEvent = TEvent<TObject*>;
