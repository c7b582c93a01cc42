// Several processes sharing one registry file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "registry_fixture.h"

namespace {

constexpr char kKey[] = "Software\\Shared";

// In a child: writes count values named prefix<i>, reporting each completed one on report_fd.
[[noreturn]] void writer(const std::string& prefix, int count, int report_fd)
{
    HKEY k = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        _exit(2);
    for (int i = 0; i < count; ++i) {
        std::string name = prefix + std::to_string(i);
        DWORD v = static_cast<DWORD>(i);
        if (RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) != ERROR_SUCCESS)
            _exit(3);
        if (report_fd >= 0 && write(report_fd, &i, sizeof i) != sizeof i) _exit(4);
    }
    RegCloseKey(k);
    _exit(0);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kCount = 150;
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) writer(prefix, kCount, -1);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
    for (const char* prefix : {"a", "b"}) {
        for (int i = 0; i < kCount; ++i) {
            LONG r;
            DWORD v = get_dword(k, (prefix + std::to_string(i)).c_str(), &r);
            ASSERT_EQ(r, ERROR_SUCCESS) << prefix << i;
            EXPECT_EQ(v, static_cast<DWORD>(i));
        }
    }
    RegCloseKey(k);
}

TEST_F(RegistryTest, ProcessKilledMidWritesLeavesWholeFileWithEveryCompletedWrite)
{
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(report[0]);
        writer("v", 1000000, report[1]);
    }
    close(report[1]);
    int last = -1, i;
    while (last < 60 && read(report[0], &i, sizeof i) == sizeof i) last = i;
    kill(pid, SIGKILL);
    // Writes reported after the kill was sent also completed.
    while (read(report[0], &i, sizeof i) == sizeof i) last = i;
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 60);

    testing::internal::CaptureStderr();
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
    for (int n = 0; n <= last; ++n) {
        LONG r;
        EXPECT_EQ(get_dword(k, ("v" + std::to_string(n)).c_str(), &r), static_cast<DWORD>(n));
        ASSERT_EQ(r, ERROR_SUCCESS) << n;
    }
    // The file is still writable: it parses.
    EXPECT_EQ(set_dword(k, "after", 1), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RegistryTest, TemporariesOfKilledWritersAreRemoved)
{
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(0);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);  // a process id that no longer runs
    std::string stale = file + ".tmp." + std::to_string(pid) + ".0";
    std::string live = file + ".tmp." + std::to_string(getpid()) + ".999";
    write_file("REGEDIT4\n");
    std::ofstream(stale) << "half";
    std::ofstream(live) << "in progress";
    EXPECT_EQ(set_dword(HKEY_CURRENT_USER, "v", 1), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
}

}  // namespace
