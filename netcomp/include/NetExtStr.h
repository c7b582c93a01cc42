// Unit NetExtStr: a string list of "name: value" lines, such as HTTP header lines.
#pragma once

#include <string>

#include "toolkit/string_list.h"

class TExStringList : public TStringList {
public:
    // Index of the line whose name (the text before its first ":") equals name without regard to
    // case, or -1. Unsorted: the first match, lines without ":" passed over; sorted: a halving search.
    int IndexOfName(const std::string& name) const;
    // The text after the name and colon of the matching line, unchanged; empty without a match.
    std::string GetValue(const std::string& name) const;
    // A non-empty value makes the line "name: value" (in place, or added); an empty one deletes it.
    void SetValue(const std::string& name, const std::string& value);
};
