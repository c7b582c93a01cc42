#include "ThreadTimer.h"

#include "hidden_window.h"

#include <exception>

#include "toolkit/application.h"
#include "toolkit/exception.h"

namespace {

constexpr const char* kClassName = "TmrWindowClass";
constexpr UINT_PTR kTimerId = 1;

LRESULT CALLBACK timer_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    auto* timer = static_cast<TThreadTimer*>(HiddenWindowOwner(hwnd));
    if (msg == WM_TIMER && timer && wparam == kTimerId) {
        timer->Timer();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

TThreadTimer::TThreadTimer(TComponent* owner) : TComponent(owner)
{
    window_ = CreateHiddenWindow(kClassName, timer_window_proc, this);
}

TThreadTimer::~TThreadTimer()
{
    enabled_ = false;
    if (window_) {
        KillTimer(window_, kTimerId);
        DestroyWindow(window_);
    }
}

void TThreadTimer::SetEnabled(bool enabled)
{
    if (enabled != enabled_) {
        enabled_ = enabled;
        UpdateTimer();
    }
}

void TThreadTimer::SetInterval(unsigned interval)
{
    if (interval != interval_) {
        interval_ = interval;
        UpdateTimer();
    }
}

void TThreadTimer::SetOnTimer(TNotifyEvent handler)
{
    on_timer_ = std::move(handler);
    UpdateTimer();
}

void TThreadTimer::UpdateTimer()
{
    if (window_) {
        KillTimer(window_, kTimerId);
    }
    if (interval_ != 0 && enabled_ && on_timer_.Assigned()) {
        if (!window_ || SetTimer(window_, kTimerId, interval_, nullptr) == 0) {
            throw Exception("No Timer");
        }
    }
}

void TThreadTimer::Timer()
{
    try {
        on_timer_(this);
    } catch (const std::exception& e) {
        Application->HandleException(e);
    }
}
