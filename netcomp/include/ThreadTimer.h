// Unit NetSock, the timer component: a window timer on a hidden window of its own.
#pragma once

#include <windows.h>

#include "toolkit/component.h"
#include "toolkit/events.h"

class TThreadTimer : public TComponent {
public:
    explicit TThreadTimer(TComponent* owner);
    ~TThreadTimer() override;

    bool Enabled() const { return enabled_; }
    unsigned Interval() const { return interval_; }
    const TNotifyEvent& OnTimer() const { return on_timer_; }
    // Each setter re-arms the timer; a refusal of the window system raises "No Timer".
    void SetEnabled(bool enabled);
    void SetInterval(unsigned interval);
    void SetOnTimer(TNotifyEvent handler);

    // The timer message: fires OnTimer, handing an exception to the application.
    void Timer();

private:
    void UpdateTimer();

    HWND window_ = nullptr;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent on_timer_;
};
