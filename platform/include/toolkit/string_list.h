// A list of strings, optionally kept sorted (without regard to case).
#pragma once

#include <string>
#include <vector>

#include "object.h"

// Compares without regard to case, by the current locale's case mapping; <0, 0 or >0.
int AnsiCompareText(const std::string& a, const std::string& b);

class TStringList : public TPersistent {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Get and Put raise EListError for an index outside the list; Put on a sorted list re-sorts it.
    const std::string& Get(int index) const;
    void Put(int index, const std::string& s);
    const std::string& operator[](int index) const { return Get(index); }

    // Adds at the end, or at its sorted place when Sorted; returns the index.
    virtual int Add(const std::string& s);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear() { items_.clear(); }
    int IndexOf(const std::string& s) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    // The lines joined, each followed by carriage return and line feed.
    std::string Text() const;

    void Assign(const TPersistent& source) override;

private:
    int SortedIndex(const std::string& s) const;

    std::vector<std::string> items_;
    bool sorted_ = false;
};
