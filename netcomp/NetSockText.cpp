#include "NetSockText.h"

std::string NthWord(const std::string& text, char delimiter, int n)
{
    if (n < 1) {
        return std::string();
    }
    int field = 1;
    std::string word;
    for (char c : text) {
        if (c == delimiter) {
            if (field == n) {
                return word;
            }
            ++field;
            word.clear();
        } else if (field == n) {
            word += c;
        }
    }
    return field == n ? word : std::string();
}

int NthPos(const std::string& text, char delimiter, int n)
{
    int len = static_cast<int>(text.size());
    int seen = 0;
    for (int i = 0; i < len; ++i) {
        if (text[static_cast<size_t>(i)] == delimiter && ++seen == n) {
            return i == len - 1 ? len + 1 : i + 1;
        }
    }
    return len + 1;
}

void StreamLn(TStream& stream, const std::string& text)
{
    std::string line = text + "\r\n";
    stream.WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
}
