#include "NetExtStr.h"

namespace {

// The name of a line; has_colon tells whether the line has one at all.
std::string name_of(const std::string& line, bool* has_colon)
{
    size_t colon = line.find(':');
    *has_colon = colon != std::string::npos;
    return *has_colon ? line.substr(0, colon) : std::string();
}

}  // namespace

int TExStringList::IndexOfName(const std::string& name) const
{
    bool has_colon;
    if (!Sorted()) {
        for (int i = 0; i < Count(); ++i) {
            std::string n = name_of(Get(i), &has_colon);
            if (has_colon && AnsiCompareText(n, name) == 0) {
                return i;
            }
        }
        return -1;
    }
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = AnsiCompareText(name_of(Get(mid), &has_colon), name);
        if (c == 0) {
            return mid;
        }
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

std::string TExStringList::GetValue(const std::string& name) const
{
    int i = IndexOfName(name);
    if (i < 0) {
        return std::string();
    }
    const std::string& line = Get(i);
    return line.substr(line.find(':') + 1);
}

void TExStringList::SetValue(const std::string& name, const std::string& value)
{
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) {
            Delete(i);
        }
        return;
    }
    std::string line = name + ": " + value;
    if (i >= 0) {
        Put(i, line);
    } else {
        Add(line);
    }
}
