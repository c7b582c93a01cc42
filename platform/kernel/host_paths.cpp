#include "host_paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>

namespace plat {
namespace {

bool exists(const std::string& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case, or name itself.
std::string match_case(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

bool names_equal(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

std::string host_path(const char* win_path)
{
    if (!win_path) return {};
    std::string p(win_path);
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') p.erase(0, 2);
    if (p.empty() || exists(p)) return p;

    // Rebuild it component by component, matching each missing one against its directory.
    std::string out = p[0] == '/' ? "/" : "";
    size_t pos = p[0] == '/' ? 1 : 0;
    bool matching = true;
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(pos, end - pos);
        if (!part.empty()) {
            std::string dir = out;
            std::string candidate = dir + part;
            if (matching && part != "." && part != ".." && !exists(candidate)) {
                candidate = dir + match_case(dir, part);
                matching = exists(candidate);
            }
            out = candidate;
            if (end < p.size()) out += '/';
        }
        pos = end + 1;
    }
    return out;
}

}  // namespace plat
