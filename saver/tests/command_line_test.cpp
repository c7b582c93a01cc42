// The switches the system starts the saver with, as one table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <platform_ext.h>

#include "saver_entry.h"

namespace {

enum class Parent { None, Foreign, Foreground };

struct Case {
    const char* command_line;  // "%" stands for the number of an existing window
    INT mode;
    Parent parent;
};

const Case kCases[] = {
    {"", MODE_CONFIG, Parent::None},
    {"/s", MODE_SAVER, Parent::None},
    {"-S", MODE_SAVER, Parent::None},
    {"s", MODE_SAVER, Parent::None},
    {"   /s", MODE_SAVER, Parent::None},
    {"\t/s", MODE_CONFIG, Parent::None},  // only blanks are skipped
    {"/p %", MODE_PREVIEW, Parent::Foreign},
    {"/p:%", MODE_PREVIEW, Parent::Foreign},
    {"-P%", MODE_PREVIEW, Parent::Foreign},
    {"/l %", MODE_PREVIEW, Parent::Foreign},
    {"/p \t%", MODE_PREVIEW, Parent::Foreign},
    {"/p 999", MODE_PREVIEW, Parent::None},  // not a window
    {"/p", MODE_PREVIEW, Parent::None},
    {"/p -5", MODE_PREVIEW, Parent::None},
    {"/p 99999999999999999999999", MODE_PREVIEW, Parent::None},
    {"/c:%", MODE_CONFIG, Parent::Foreground},
    {"/c", MODE_CONFIG, Parent::Foreground},
    {"/a %", MODE_PASSWORD, Parent::Foreign},
    {"/a", MODE_PASSWORD, Parent::None},
    {"/x", MODE_CONFIG, Parent::None},
    {"/b", MODE_CONFIG, Parent::None},
    {"-", MODE_CONFIG, Parent::None},
};

LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

class CommandLine : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        setenv("PLATFORM_DISPLAY", "headless", 1);
        foreign_ = platform_create_foreign_window(0, 0, 320, 240);
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "CommandLineOwner";
        RegisterClassA(&wc);
        foreground_ = CreateWindowExA(0, "CommandLineOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                      nullptr);
        ShowWindow(foreground_, SW_SHOWNORMAL);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(foreground_);
        platform_destroy_foreign_window(foreign_);
    }
    static HWND foreign_;
    static HWND foreground_;
};

HWND CommandLine::foreign_ = nullptr;
HWND CommandLine::foreground_ = nullptr;

TEST_P(CommandLine, ChoosesModeAndParent)
{
    const Case& c = GetParam();
    std::string line = c.command_line;
    size_t at = line.find('%');
    if (at != std::string::npos)
        line.replace(at, 1, std::to_string(reinterpret_cast<uintptr_t>(foreign_)));
    g_saver = SaverState{};
    g_saver.parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(1));  // must be overwritten
    saver_parse_command_line(line.c_str());
    EXPECT_EQ(g_saver.mode, c.mode) << line;
    HWND expected = c.parent == Parent::Foreign ? foreign_ : c.parent == Parent::Foreground ? foreground_ : nullptr;
    EXPECT_EQ(g_saver.parent, expected) << line;
}

INSTANTIATE_TEST_SUITE_P(Switches, CommandLine, ::testing::ValuesIn(kCases));

TEST(ParseHwnd, ReadsLikeAtolAndChecksTheWindow)
{
    setenv("PLATFORM_DISPLAY", "headless", 1);
    HWND foreign = platform_create_foreign_window(0, 0, 10, 10);
    std::string id = std::to_string(reinterpret_cast<uintptr_t>(foreign));
    EXPECT_EQ(saver_parse_hwnd((":" + id).c_str()), foreign);
    EXPECT_EQ(saver_parse_hwnd((" \n+" + id + "xyz").c_str()), foreign);
    EXPECT_EQ(saver_parse_hwnd(("::" + id).c_str()), nullptr);  // one colon only
    EXPECT_EQ(saver_parse_hwnd("0"), nullptr);
    EXPECT_EQ(saver_parse_hwnd(nullptr), nullptr);
    platform_destroy_foreign_window(foreign);
    EXPECT_EQ(saver_parse_hwnd(id.c_str()), nullptr);
}

}  // namespace
