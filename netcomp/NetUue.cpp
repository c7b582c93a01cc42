#include "NetUue.h"

#include <algorithm>

namespace {

constexpr ExchangeTable make_mime_table()
{
    ExchangeTable t{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        t[static_cast<size_t>(i)] = alphabet[i];
    }
    return t;
}

constexpr ExchangeTable make_uu_table()
{
    ExchangeTable t{};
    t[0] = '`';
    for (int i = 1; i < 64; ++i) {
        t[static_cast<size_t>(i)] = static_cast<char>(32 + i);
    }
    return t;
}

constexpr std::array<unsigned char, 80> make_base64_table()
{
    std::array<unsigned char, 80> t{};
    for (auto& v : t) {
        v = 127;
    }
    ExchangeTable mime = make_mime_table();
    for (int i = 0; i < 64; ++i) {
        t[static_cast<size_t>(mime[static_cast<size_t>(i)] - '+')] = static_cast<unsigned char>(i);
    }
    t['=' - '+'] = 64;
    return t;
}

constexpr int kLineBytes = 45;
constexpr int kMaxLine = 200;

// The 6-bit value of a Base64 character, 127 for a character outside the alphabet (and 64 for "=").
unsigned char base64_value(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= '+' && u <= 'z' ? base64Table[u - '+'] : 127;
}

bool is_alphabet(char c)
{
    return base64_value(c) < 64;
}

}  // namespace

const ExchangeTable MimeTable = make_mime_table();
const ExchangeTable UUTABLE = make_uu_table();
const std::array<unsigned char, 80> base64Table = make_base64_table();

void TNetUUProcessor::SetEncodeTable()
{
    EncodeTable = Method == uuCode ? UUTABLE : MimeTable;
}

void TNetUUProcessor::EncodeLine(const unsigned char* bytes, int count)
{
    std::string line;
    if (Method == uuCode) {
        line += EncodeTable[static_cast<size_t>(count)];
    }
    auto put = [&](unsigned v) { line += EncodeTable[v & 63u]; };
    int i = 0;
    for (; i + 3 <= count; i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        put(v >> 18);
        put(v >> 12);
        put(v >> 6);
        put(v);
    }
    if (count - i == 1) {
        unsigned v = bytes[i] << 16;
        put(v >> 18);
        put(v >> 12);
        if (Method == uuMime) {
            line += "==";
        }
    } else if (count - i == 2) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        put(v >> 18);
        put(v >> 12);
        put(v >> 6);
        if (Method == uuMime) {
            line += '=';
        }
    }
    line += "\r\n";
    OutputStream->WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
}

void TNetUUProcessor::Encode()
{
    InputStream->SetPosition(0);
    OnBeginEncode(this);
    struct EndEncode {
        TNetUUProcessor* self;
        ~EndEncode()
        {
            self->OutputStream->SetPosition(0);
            self->OnEndEncode(self);
        }
    } end_encode{this};
    SetEncodeTable();
    unsigned char chunk[kLineBytes];
    for (;;) {
        int n = static_cast<int>(InputStream->Read(chunk, kLineBytes));
        if (n <= 0) {
            break;
        }
        EncodeLine(chunk, n);
    }
    if (Method == uuCode) {
        std::string last = std::string(1, EncodeTable[0]) + "\r\n";
        OutputStream->WriteBuffer(last.data(), static_cast<int64_t>(last.size()));
    }
}

void TNetUUProcessor::Decode()
{
    OnBeginDecode(this);
    if (Method == uuMime) {
        Base64Decode();
    } else {
        StdDecode();
    }
    OnEndDecode(this);
}

bool TNetUUProcessor::ReadLnFromStream(std::string& line)
{
    char buf[kMaxLine];
    int64_t start = InputStream->Position();
    int n = static_cast<int>(InputStream->Read(buf, kMaxLine));
    if (n <= 0) {
        line.clear();
        return false;
    }
    const char* lf = std::find(buf, buf + n, '\n');
    if (lf == buf + n) {
        // No line end within reach: the bytes read are the line, and reading goes on after them.
        line.assign(buf, static_cast<size_t>(n));
        return true;
    }
    size_t len = static_cast<size_t>(lf - buf);
    if (len > 0 && buf[len - 1] == '\r') {
        --len;
    }
    line.assign(buf, len);
    InputStream->SetPosition(start + (lf - buf) + 1);
    return true;
}

void TNetUUProcessor::Base64Decode()
{
    std::string line;
    bool data_ended = false;
    while (!data_ended && ReadLnFromStream(line)) {
        if (line.size() <= 2 || line.compare(0, 4, "====") == 0) {
            continue;
        }
        size_t i = 0;
        bool stop = false;
        while (i < line.size() && !is_alphabet(line[i])) {
            char c = line[i];
            if (c == '\r' || c == '\n' || c == '=') {
                stop = true;
                break;
            }
            ++i;
        }
        if (stop) {
            break;
        }
        // A group cut short by the line's end counts its missing characters as "=".
        auto at = [&line](size_t k) { return k < line.size() ? line[k] : '='; };
        while (i < line.size()) {
            if (!is_alphabet(line[i])) {
                ++i;
                continue;
            }
            unsigned v[4];
            for (int k = 0; k < 4; ++k) {
                unsigned char b = base64_value(at(i + static_cast<size_t>(k)));
                v[k] = b < 64 ? b : 0;  // anything outside the alphabet adds no bits
            }
            char c3 = at(i + 2);
            char c4 = at(i + 3);
            unsigned char out[3] = {static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4)),
                                    static_cast<unsigned char>((v[1] << 4) | (v[2] >> 2)),
                                    static_cast<unsigned char>((v[2] << 6) | v[3])};
            OutputStream->WriteBuffer(&out[0], 1);
            if (c3 == '=') {
                data_ended = true;
            } else {
                OutputStream->WriteBuffer(&out[1], 1);
                if (c4 == '=') {
                    data_ended = true;
                } else {
                    OutputStream->WriteBuffer(&out[2], 1);
                }
            }
            i += 4;
        }
    }
}

void TNetUUProcessor::StdDecode()
{
    std::string line;
    while (ReadLnFromStream(line)) {
        if (line.size() <= 2) {
            continue;
        }
        int count = UuDEC(line[0]);
        if (count == 0) {
            std::string next;
            ReadLnFromStream(next);
            if (next != "end") {
                OnDecodeWarning(this, " No end line.");
            }
            continue;
        }
        auto at = [&line](size_t k) { return k < line.size() ? UuDEC(line[k]) : 0; };
        for (size_t k = 1; count > 0; k += 4) {
            unsigned v = (static_cast<unsigned>(at(k)) << 18) | (static_cast<unsigned>(at(k + 1)) << 12) |
                         (static_cast<unsigned>(at(k + 2)) << 6) | static_cast<unsigned>(at(k + 3));
            unsigned char out[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v)};
            int take = std::min(count, 3);
            OutputStream->WriteBuffer(out, take);
            count -= take;
        }
    }
}
