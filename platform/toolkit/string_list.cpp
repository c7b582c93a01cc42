#include "toolkit/string_list.h"

#include <algorithm>
#include <cctype>

#include "toolkit/exception.h"

int AnsiCompareText(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

void check_index(int index, int count)
{
    if (index < 0 || index >= count) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
}

bool less_text(const std::string& a, const std::string& b)
{
    return AnsiCompareText(a, b) < 0;
}

}  // namespace

const std::string& TStringList::Get(int index) const
{
    check_index(index, Count());
    return items_[static_cast<size_t>(index)];
}

void TStringList::Put(int index, const std::string& s)
{
    check_index(index, Count());
    items_[static_cast<size_t>(index)] = s;
    if (sorted_) {
        std::stable_sort(items_.begin(), items_.end(), less_text);
    }
}

int TStringList::SortedIndex(const std::string& s) const
{
    auto at = std::upper_bound(items_.begin(), items_.end(), s, less_text);
    return static_cast<int>(at - items_.begin());
}

int TStringList::Add(const std::string& s)
{
    int index = sorted_ ? SortedIndex(s) : Count();
    items_.insert(items_.begin() + index, s);
    return index;
}

void TStringList::Insert(int index, const std::string& s)
{
    if (sorted_) {
        Add(s);
        return;
    }
    if (index < 0 || index > Count()) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    items_.insert(items_.begin() + index, s);
}

void TStringList::Delete(int index)
{
    check_index(index, Count());
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const std::string& s) const
{
    for (int i = 0; i < Count(); ++i) {
        if (AnsiCompareText(items_[static_cast<size_t>(i)], s) == 0) {
            return i;
        }
    }
    return -1;
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !sorted_) {
        std::stable_sort(items_.begin(), items_.end(), less_text);
    }
    sorted_ = sorted;
}

std::string TStringList::Text() const
{
    std::string text;
    for (const std::string& s : items_) {
        text += s;
        text += "\r\n";
    }
    return text;
}

void TStringList::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TStringList*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    items_ = other->items_;
    if (sorted_) {
        std::stable_sort(items_.begin(), items_.end(), less_text);
    }
}
