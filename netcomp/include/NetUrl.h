// Unit NetUrl: text to and from the URL form encoding.
#pragma once

#include <string>

#include "toolkit/component.h"
#include "toolkit/events.h"

class TNetURL : public TComponent {
public:
    // Sender, the operation ("Error during encode" or "Error during decode"), the error's message.
    using TOnErrorEvent = TEvent<TObject*, const std::string&, const std::string&>;

    explicit TNetURL(TComponent* owner) : TComponent(owner) {}

    // Letters and digits stay, a blank becomes "+", every other byte "%" and two lower-case hex digits.
    std::string URLEncode(const std::string& text);
    // "+" becomes a blank and "%" with two hex digits that byte; a "%" without them fires OnError and
    // gives the whole input back unchanged. Never raises.
    std::string URLDecode(const std::string& text);

    std::string GetEncodeString() { return URLEncode(InputString); }
    std::string GetDecodeString() { return URLDecode(InputString); }

    std::string InputString;
    TOnErrorEvent OnError;
};
