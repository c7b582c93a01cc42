#include "toolkit/thread.h"

TThread::TThread(bool create_suspended) : create_suspended_(create_suspended) {}

TThread::~TThread()
{
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            Terminate();
            thread_.join();
        }
    }
}

void TThread::StartIfNotSuspended()
{
    if (!create_suspended_) {
        Resume();
    }
}

void TThread::Resume()
{
    bool expected = false;
    if (started_.compare_exchange_strong(expected, true)) {
        // Run waits for this lock: a thread that frees itself must not do so before thread_ is set.
        std::lock_guard<std::mutex> guard(start_lock_);
        thread_ = std::thread(&TThread::Run, this);
    }
}

void TThread::WaitFor()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void TThread::Run()
{
    {
        std::lock_guard<std::mutex> guard(start_lock_);
    }
    try {
        Execute();
    } catch (...) {
        // An exception must not leave a thread: it would end the process.
    }
    finished_ = true;
    if (free_on_terminate_) {
        delete this;
    }
}
