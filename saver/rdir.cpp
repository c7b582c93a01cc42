#include "rdir.h"

#include <cstring>

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_name_boundary(char c) {
    return is_separator(c) || c == ':';
}

// Whether a name joined to `directory` needs a backslash between them.
bool needs_backslash(const char* directory, std::size_t length) {
    return length >= 2 && !is_name_boundary(directory[length - 1]);
}

}  // namespace

extern "C" void rdir_parse_pathname(const char* path, char* directory, char* name) {
    if (directory != nullptr) {
        std::memmove(directory, path, std::strlen(path) + 1);
        char* separator = std::strrchr(directory, '\\');
        if (separator == nullptr) {
            separator = std::strrchr(directory, '/');
        }
        if (separator != nullptr) {
            if (separator == directory || separator[-1] == ':') {
                // A root ("\", "/", "C:\") keeps its separator, or it would name the current directory.
                separator[1] = '\0';
            } else if (separator[1] != '\0') {
                *separator = '\0';
            }
        } else if (char* colon = std::strrchr(directory, ':')) {
            colon[1] = '\0';  // "C:name" lies in the current directory of drive C:
        } else {
            directory[0] = '\0';
        }
    }
    if (name != nullptr) {
        const char* start = path + std::strlen(path);
        while (start > path && !is_name_boundary(start[-1])) {
            --start;
        }
        std::memmove(name, start, std::strlen(start) + 1);
    }
}

extern "C" char* rdir_make_pathname(char* out, const char* directory, const char* name) {
    if (directory == nullptr) {
        out[0] = '\0';
    } else if (out != directory) {
        std::memmove(out, directory, std::strlen(directory) + 1);
    }
    if (name != nullptr) {
        std::size_t length = std::strlen(out);
        if (needs_backslash(out, length)) {
            out[length++] = '\\';
        }
        std::memmove(out + length, name, std::strlen(name) + 1);
    }
    return out;
}

std::size_t rdir_pathname_length(const char* directory, const char* name) {
    std::size_t length = directory == nullptr ? 0 : std::strlen(directory);
    if (name != nullptr) {
        length += (needs_backslash(directory, length) ? 1 : 0) + std::strlen(name);
    }
    return length;
}
