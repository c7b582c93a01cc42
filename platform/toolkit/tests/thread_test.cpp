#include "toolkit/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/exception.h"

namespace {

class Counter : public TThread {
public:
    Counter(bool suspended, std::atomic<int>* runs) : TThread(suspended), runs_(runs) { StartIfNotSuspended(); }

protected:
    void Execute() override { ++*runs_; }

private:
    std::atomic<int>* runs_;
};

TEST(Thread, SuspendedRunsOnlyAfterResume)
{
    std::atomic<int> runs{0};
    Counter t(true, &runs);
    EXPECT_EQ(runs.load(), 0);
    t.Resume();
    t.Resume();
    t.WaitFor();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(t.Finished());
}

class SelfFreeing : public TThread {
public:
    SelfFreeing(std::promise<void>* gone) : TThread(true), gone_(gone) { SetFreeOnTerminate(true); }
    ~SelfFreeing() override { gone_->set_value(); }

protected:
    void Execute() override { throw std::runtime_error("a failure inside the thread stays there"); }

private:
    std::promise<void>* gone_;
};

TEST(Thread, FreeOnTerminateDeletesItself)
{
    std::promise<void> gone;
    auto done = gone.get_future();
    (new SelfFreeing(&gone))->Resume();
    done.wait();
}

TEST(Application, ExceptionTextAddsAFullStopAfterLettersOnly)
{
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Connection Failed", "Connection Failed."},
        {"Done.", "Done."},
        {"10061:Connection refused", "10061:Connection refused."},
        {"odd!", "odd!"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TApplication::ExceptionText(c.message), c.shown) << c.message;
    }
}

LRESULT CALLBACK failing_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_USER + 7) {
        throw Exception("handler failed");
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

TEST(Application, RunHandsExceptionsOnAndEndsOnTerminate)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = failing_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ToolkitRunTest";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "ToolkitRunTest", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    std::vector<std::string> seen;
    Application->OnException = [&](TObject*, const std::exception& e) {
        seen.push_back(e.what());
        if (seen.size() == 2) {
            Application->Terminate();
        }
    };
    PostMessageA(w, WM_USER + 7, 0, 0);
    PostMessageA(w, WM_USER + 7, 0, 0);
    Application->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"handler failed", "handler failed"}));
    EXPECT_TRUE(Application->Terminated());
    Application->OnException = nullptr;
    DestroyWindow(w);
}

}  // namespace
