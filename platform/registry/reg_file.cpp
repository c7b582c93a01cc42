#include "reg_file.h"

#include <errno.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "reg_text.h"

namespace plat::reg {
namespace {

// What was last read, so that an unchanged file is not parsed again.
struct Cache {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    bool valid = false;
    bool parsed = false;
    Data data;
    std::string complaint;  // the file state last complained about, so each bad state is said once
};

std::mutex& process_lock()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

Cache& cache()
{
    static Cache* c = new Cache;
    return *c;
}

std::string parent_of(const std::string& p)
{
    size_t cut = p.rfind('/');
    return cut == std::string::npos ? "." : cut == 0 ? "/" : p.substr(0, cut);
}

void make_dirs(const std::string& dir)
{
    if (dir.empty() || dir == "/" || dir == ".") return;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return;
    make_dirs(parent_of(dir));
    mkdir(dir.c_str(), 0700);
}

// The lock file beside the registry file, locked as asked; -1 when it cannot be had.
class FileLock {
public:
    FileLock(const std::string& path, bool exclusive)
    {
        fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        while (flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool read_text(const std::string& path, std::string& text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return n == 0;
        }
        text.append(buf, static_cast<size_t>(n));
    }
}

void complain(Cache& c, const std::string& path, const std::string& why)
{
    std::string state = path + "|" + std::to_string(c.ino) + "|" + std::to_string(c.size) + "|" +
                        std::to_string(c.mtime.tv_sec) + "." + std::to_string(c.mtime.tv_nsec);
    if (c.complaint == state) return;
    c.complaint = state;
    fprintf(stderr, "registry: %s: %s; its values are not used and it will not be overwritten until it is mended\n",
            path.c_str(), why.c_str());
}

// Brings the cache up to date with the file (the caller holds the lock). False when the file exists but
// cannot be read or parsed.
bool load(const std::string& path)
{
    Cache& c = cache();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        c = Cache{path, 0, 0, -1, {}, true, true, Data{}, c.complaint};
        return true;  // no file yet: an empty registry
    }
    if (c.valid && c.path == path && c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size &&
        c.mtime.tv_sec == st.st_mtim.tv_sec && c.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return c.parsed;
    c.path = path;
    c.dev = st.st_dev;
    c.ino = st.st_ino;
    c.size = st.st_size;
    c.mtime = st.st_mtim;
    c.valid = true;
    std::string text, why;
    if (!read_text(path, text)) {
        why = std::string("cannot be read (") + strerror(errno) + ")";
    } else if (parse(text, c.data, why)) {
        c.parsed = true;
        return true;
    }
    c.parsed = false;
    c.data = Data{};
    complain(c, path, why);
    return false;
}

std::atomic<unsigned> temp_counter{0};

bool write_all(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file with text: a temporary file beside it, flushed, then renamed over it.
bool replace(const std::string& path, const std::string& text)
{
    std::string temp = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(temp_counter++);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = write_all(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    int dir = open(parent_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);  // the rename itself reaches the disk
        close(dir);
    }
    return true;
}

// Temporary files left by writers that were killed before their rename (the caller holds the lock).
void remove_stale_temporaries(const std::string& path)
{
    std::string dir = parent_of(path);
    std::string prefix = path.substr(path.rfind('/') + 1) + ".tmp.";
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        long pid = strtol(e->d_name + prefix.size(), nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
}

}  // namespace

std::string file_path()
{
    const char* explicit_path = getenv("PLATFORM_REGISTRY");
    if (explicit_path && *explicit_path) return explicit_path;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/glenmoor/registry.reg";
}

LONG read(const std::function<LONG(const Data&)>& look)
{
    std::lock_guard<std::mutex> g(process_lock());
    std::string path = file_path();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return look(Data{});
    FileLock lock(path, false);
    if (!load(path)) return look(Data{});
    return look(cache().data);
}

LONG update(const std::function<LONG(Data&, bool& changed)>& change)
{
    std::lock_guard<std::mutex> g(process_lock());
    std::string path = file_path();
    make_dirs(parent_of(path));
    FileLock lock(path, true);
    if (!lock.held()) {
        fprintf(stderr, "registry: %s: cannot lock (%s)\n", path.c_str(), strerror(errno));
        return ERROR_CANTWRITE;
    }
    if (!load(path)) return ERROR_REGISTRY_CORRUPT;
    Data data = cache().data;
    bool changed = false;
    LONG r = change(data, changed);
    if (r != ERROR_SUCCESS || !changed) return r;
    remove_stale_temporaries(path);
    if (!replace(path, format(data))) {
        fprintf(stderr, "registry: %s: cannot be replaced (%s)\n", path.c_str(), strerror(errno));
        return ERROR_CANTWRITE;
    }
    cache().valid = false;  // read back next time, which also checks what was written
    return ERROR_SUCCESS;
}

}  // namespace plat::reg
