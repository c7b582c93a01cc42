// Unit NetUue: streams encoded and decoded in Base64 or uuencode form.
#pragma once

#include <array>
#include <string>

#include "toolkit/component.h"
#include "toolkit/events.h"
#include "toolkit/streams.h"

enum UUMethods { uuMime = 0, uuCode = 1 };

using ExchangeTable = std::array<char, 64>;

// The Base64 alphabet of RFC 2045.
extern const ExchangeTable MimeTable;
// The uuencode alphabet: the grave accent for 0, then "!" to "_".
extern const ExchangeTable UUTABLE;
// Reverse Base64 table from "+" (43) to "z" (122): 6-bit values, 64 for "=", 127 for the rest.
extern const std::array<unsigned char, 80> base64Table;

class TNetUUProcessor : public TComponent {
public:
    // Sender and a text: a warning of the decoder (" No end line.").
    using TOnWarningEvent = TEvent<TObject*, const std::string&>;

    explicit TNetUUProcessor(TComponent* owner) : TComponent(owner) {}

    // Encodes InputStream from its start into lines of 45 bytes appended to OutputStream, then seeks
    // OutputStream to 0.
    void Encode();
    // Decodes InputStream from its position, appending the bytes to OutputStream.
    void Decode();

    void SetEncodeTable();
    void Base64Decode();
    void StdDecode();
    static int UuDEC(char c) { return ((static_cast<unsigned char>(c) - 32) & 63); }
    // One line from InputStream without its line end; false when the input is exhausted.
    bool ReadLnFromStream(std::string& line);

    UUMethods Method = uuMime;
    TNotifyEvent OnBeginEncode;
    TNotifyEvent OnEndEncode;
    TNotifyEvent OnBeginDecode;
    TNotifyEvent OnEndDecode;
    // A uuencoded input whose zero-length line is not followed by "end".
    TOnWarningEvent OnDecodeWarning;

    ExchangeTable EncodeTable{};
    TStream* InputStream = nullptr;   // not owned
    TStream* OutputStream = nullptr;  // not owned

private:
    void EncodeLine(const unsigned char* bytes, int count);
};
