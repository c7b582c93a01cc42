// TNetUUProcessor: Base64 against a standard encoder's output, uuencode against its examples.
#include <gtest/gtest.h>

#include <string>

#include "NetUue.h"

namespace {

std::string text_of(TMemoryStream& m)
{
    return std::string(m.Memory(), static_cast<size_t>(m.Length()));
}

class Codec : public ::testing::Test {
protected:
    std::string Run(UUMethods method, const std::string& input, bool encode)
    {
        TMemoryStream in, out;
        in.WriteBuffer(input.data(), static_cast<int64_t>(input.size()));
        in.SetPosition(0);
        TNetUUProcessor p(nullptr);
        p.Method = method;
        p.InputStream = &in;
        p.OutputStream = &out;
        p.OnBeginEncode = [this](TObject*) { events += "<e"; };
        p.OnEndEncode = [this](TObject*) { events += "e>"; };
        p.OnBeginDecode = [this](TObject*) { events += "<d"; };
        p.OnEndDecode = [this](TObject*) { events += "d>"; };
        p.OnDecodeWarning = [this](TObject*, const std::string& w) { warnings += w; };
        if (encode) {
            p.Encode();
            EXPECT_EQ(out.Position(), 0);
        } else {
            p.Decode();
        }
        return text_of(out);
    }
    std::string events, warnings;
};

std::string all_bytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i) {
        s += static_cast<char>(i);
    }
    return s;
}

// Python's base64.b64encode over each 45-byte piece of the bytes 0 to 255.
const char* const kAllBytesBase64 =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKiss\r\n"
    "LS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZ\r\n"
    "WltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWG\r\n"
    "h4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKz\r\n"
    "tLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g\r\n"
    "4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==\r\n";

TEST_F(Codec, Base64EncodesAsAStandardEncoderDoes)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abc", "YWJj\r\n"}, {"ab", "YWI=\r\n"}, {"a", "YQ==\r\n"}, {"", ""},
        {"user:pass", "dXNlcjpwYXNz\r\n"}, {all_bytes(), kAllBytesBase64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(uuMime, c.in, true), c.out);
    }
    EXPECT_EQ(events.substr(0, 4), "<ee>");
}

TEST_F(Codec, Base64LinesHold45Bytes)
{
    std::string out = Run(uuMime, std::string(46, 'x'), true);
    size_t first = out.find("\r\n");
    EXPECT_EQ(first, 60u);
    EXPECT_EQ(out.size() - first - 2, 6u);  // 4 characters and a line end
}

TEST_F(Codec, Base64DecodesWhatItEncodesAndStandardText)
{
    EXPECT_EQ(Run(uuMime, kAllBytesBase64, false), all_bytes());
    EXPECT_EQ(events, "<dd>");
    struct Case {
        std::string in, out;
    } cases[] = {
        {"YWJj\r\n", "abc"},
        {"YQ==\r\nYWJj\r\n", "a"},                 // the data ends with its fill characters
        {"  YWI=\r\n", "ab"},                       // leading non-alphabet characters are skipped
        {"ab\r\nYWJj\r\n", "abc"},                   // short lines are skipped
        {"====\r\nYWJj\r\n", "abc"},
        {"YW Jj\r\n", "a`\t\x8c"},                 // a stray character inside a group adds no bits
        {"YWJj\nYWJj\n", "abcabc"},                 // line feeds alone end lines too
        {"YWJ\r\n", "ab"},                          // a group cut by the line end
        {"Y\x01\x02\x03\r\n", std::string("`\0\0", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(uuMime, c.in, false), c.out) << c.in;
    }
}

TEST_F(Codec, UuencodeWritesCountedLinesAndAZeroLengthLine)
{
    EXPECT_EQ(Run(uuCode, "abc", true), "#86)C\r\n`\r\n");
    EXPECT_EQ(Run(uuCode, "", true), "`\r\n");
    EXPECT_EQ(Run(uuCode, "ab", true), "\"86(\r\n`\r\n");  // no fill characters
    std::string out = Run(uuCode, std::string(45, 'x'), true);
    EXPECT_EQ(out[0], 'M');
    EXPECT_EQ(out.find("\r\n"), 61u);
}

TEST_F(Codec, UuencodeRoundTripsAndReportsAMissingEndLine)
{
    std::string data = all_bytes();
    std::string encoded = Run(uuCode, data, true);
    EXPECT_EQ(Run(uuCode, encoded, false), data);
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(Run(uuCode, "#86)C\r\n`  \r\nend\r\n", false), "abc");
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(Run(uuCode, "#86)C\r\n`  \r\nmore\r\n", false), "abc");
    EXPECT_EQ(warnings, " No end line.");
}

}  // namespace
