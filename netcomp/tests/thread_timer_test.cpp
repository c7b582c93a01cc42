// TThreadTimer: a window timer that fires only when enabled, with an interval and a handler.
#include <stdexcept>
#include <string>

#include "net_test_support.h"

namespace {

TEST(ThreadTimer, FiresWhileEnabledAndHandsExceptionsToTheApplication)
{
    TThreadTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    int ticks = 0;
    std::string shown;
    Application->OnException = [&](TObject*, const std::exception& e) { shown = e.what(); };
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 2) {
            throw std::runtime_error("from the handler");
        }
    });
    PumpUntil([&] { return ticks >= 3; });
    EXPECT_EQ(shown, "from the handler");
    Application->OnException = nullptr;

    timer.SetEnabled(false);
    int at_stop = ticks;
    for (int i = 0; i < 10; ++i) {
        Sleep(5);
        Application->ProcessMessages();
    }
    EXPECT_EQ(ticks, at_stop);

    timer.SetInterval(0);  // no interval: no timer even when enabled
    timer.SetEnabled(true);
    for (int i = 0; i < 10; ++i) {
        Sleep(5);
        Application->ProcessMessages();
    }
    EXPECT_EQ(ticks, at_stop);
}

}  // namespace
