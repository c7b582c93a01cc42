// A thread object: created running or suspended, resumed once, optionally freeing itself when
// Execute returns.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "object.h"

class TThread : public TObject {
public:
    explicit TThread(bool create_suspended);
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a suspended thread (once; later calls do nothing).
    void Resume();
    // Asks Execute to end; Execute looks at Terminated().
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits until Execute has returned. Not for a free-on-terminate thread.
    void WaitFor();
    bool Finished() const { return finished_; }

    bool FreeOnTerminate() const { return free_on_terminate_; }
    void SetFreeOnTerminate(bool on) { free_on_terminate_ = on; }

protected:
    virtual void Execute() = 0;
    // A derived class whose constructor creates the thread running calls this at its end, so that
    // Execute never runs on a half-built object.
    void StartIfNotSuspended();

private:
    void Run();

    std::thread thread_;
    std::mutex start_lock_;
    bool create_suspended_;
    std::atomic<bool> started_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> free_on_terminate_{false};
};
