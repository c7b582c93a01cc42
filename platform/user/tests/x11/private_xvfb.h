// A private X server for one test process, so that tests running side by side do not take each
// other's focus or cover each other's windows. X11 tests run only when GLENMOOR_TEST_DISPLAY is set;
// if no private server can be started, they use that display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class PrivateXvfb {
public:
    // The display to use, or "" when X11 tests are not to run.
    std::string start()
    {
        const char* given = std::getenv("GLENMOOR_TEST_DISPLAY");
        if (given == nullptr || *given == '\0')
            return "";
        int fds[2];
        if (pipe(fds) != 0)
            return given;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test leaves no server behind
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            stop();
            return given;
        }
        return ":" + number;
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    ~PrivateXvfb() { stop(); }

private:
    pid_t pid_ = -1;
};

// Base of the X11 test fixtures: one private server per test process, started with the suite.
class PrivateXvfbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_name_ = server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }

    // Skips the test (returning false) when X11 tests are not to run.
    static bool have_display() { return !display_name_.empty(); }

    inline static PrivateXvfb server_;
    inline static std::string display_name_;
};
