// Choosing the display: a display that cannot be opened ends the program with one clear message.
#include <gtest/gtest.h>

#include <cstdlib>

#include <platform_ext.h>

namespace {

void open_display_with(const char* choice, const char* x_display)
{
    setenv("PLATFORM_DISPLAY", choice, 1);
    if (x_display != nullptr)
        setenv("DISPLAY", x_display, 1);
    GetSystemMetrics(SM_CXSCREEN);
    std::exit(0);
}

TEST(DisplayChoice, AnUnreachableXDisplayEndsWithAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(open_display_with("x11", ":987"), ::testing::ExitedWithCode(1),
                "cannot open the X display \":987\"");
}

TEST(DisplayChoice, AnUnknownDisplayNameEndsWithAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(open_display_with("wayland", nullptr), ::testing::ExitedWithCode(1), "PLATFORM_DISPLAY must be");
}

TEST(DisplayChoice, HeadlessIsTheDefaultWithoutAnXDisplay)
{
    unsetenv("PLATFORM_DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_STREQ(platform_display_name(), "headless");
    EXPECT_EQ(platform_x11_window_id(nullptr), 0u);
}

}  // namespace
