// Starting other programs: WinExec and ShellExecuteA.
#include <windows.h>

#include <errno.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host_paths.h"
#include "wait.h"

extern char** environ;

namespace plat {
namespace {

// Splits a command line the way Windows programs split theirs: blanks separate, double quotes group,
// and backslashes are literal except in front of a quote.
std::vector<std::string> split_command_line(const char* line)
{
    std::vector<std::string> args;
    const char* p = line;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string arg;
        bool quoted = false;
        for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '\\') {
                size_t n = 0;
                while (p[n] == '\\') ++n;
                if (p[n] == '"') {
                    arg.append(n / 2, '\\');
                    p += n;
                    if (n % 2) {
                        arg += '"';
                    } else {
                        quoted = !quoted;
                    }
                } else {
                    arg.append(n, '\\');
                    p += n - 1;
                }
            } else if (*p == '"') {
                quoted = !quoted;
            } else {
                arg += *p;
            }
        }
        args.push_back(arg);
    }
    return args;
}

// Starts args[0] (searched on PATH unless it names a path); 0 or an errno value.
int spawn(std::vector<std::string> args, const char* directory, pid_t* pid)
{
    if (args.empty()) return ENOENT;
    if (args[0].find_first_of("\\/") != std::string::npos) args[0] = host_path(args[0].c_str());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string dir = directory && *directory ? host_path(directory) : std::string();
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    int r = posix_spawnp(pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

// Collects a child nobody waits for, so that it leaves no zombie behind.
void reap_later(pid_t pid)
{
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

bool is_address(const char* s)
{
    return std::strstr(s, "://") != nullptr || strncasecmp(s, "mailto:", 7) == 0;
}

}  // namespace
}  // namespace plat

using namespace plat;

extern "C" UINT WinExec(LPCSTR lpCmdLine, UINT)
{
    if (!lpCmdLine) return ERROR_INVALID_PARAMETER;
    pid_t pid;
    int r = spawn(split_command_line(lpCmdLine), nullptr, &pid);
    if (r != 0) {
        UINT code = r == ENOENT ? ERROR_FILE_NOT_FOUND : r == EACCES ? ERROR_ACCESS_DENIED : ERROR_BAD_FORMAT;
        SetLastError(code);
        return code;
    }
    reap_later(pid);
    return 33;
}

extern "C" HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, INT)
{
    auto result = [](uintptr_t v) { return reinterpret_cast<HINSTANCE>(v); };
    if (!lpFile || !*lpFile) return result(SE_ERR_FNF);
    if (lpOperation && *lpOperation && strcasecmp(lpOperation, "open") != 0) return result(SE_ERR_NOASSOC);
    std::string target = lpFile;
    if (!is_address(lpFile)) {
        std::string dir = lpDirectory && *lpDirectory ? host_path(lpDirectory) + "/" : std::string();
        target = target[0] == '/' || target[0] == '\\' ? host_path(lpFile) : host_path((dir + lpFile).c_str());
        struct stat st;
        if (stat(target.c_str(), &st) != 0) return result(SE_ERR_FNF);
    }
    const char* opener = std::getenv("PLATFORM_SHELL");
    pid_t pid;
    if (spawn({opener && *opener ? opener : "xdg-open", target}, lpDirectory, &pid) != 0) return result(SE_ERR_NOASSOC);
    int status = 0;
    plat_block_begin();
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    plat_block_end();
    return result(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 42 : SE_ERR_NOASSOC);
}
