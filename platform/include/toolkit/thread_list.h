// A list shared by threads: every access holds its lock.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

template <typename T>
class TThreadList {
public:
    void Add(T item)
    {
        std::lock_guard<std::mutex> guard(lock_);
        items_.push_back(item);
    }
    void Remove(T item)
    {
        std::lock_guard<std::mutex> guard(lock_);
        items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    }
    int Count() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return static_cast<int>(items_.size());
    }
    // Runs f on every item with the list locked.
    template <typename F>
    void ForEach(F f) const
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const T& item : items_) {
            f(item);
        }
    }

private:
    mutable std::mutex lock_;
    std::vector<T> items_;
};
