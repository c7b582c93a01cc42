#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(StringsTest, CopyConcatLength)
{
    char buf[16];
    EXPECT_EQ(lstrcpyA(buf, "Glen"), buf);
    EXPECT_EQ(lstrcatA(buf, "moor"), buf);
    EXPECT_STREQ(buf, "Glenmoor");
    EXPECT_EQ(lstrlenA(buf), 8);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    lstrcpynA(buf, "Glenmoor Views", 5);
    EXPECT_STREQ(buf, "Glen");
    lstrcpynA(buf, "ab", 5);
    EXPECT_STREQ(buf, "ab");
}

TEST(StringsTest, Compare)
{
    EXPECT_EQ(lstrcmpiA("Speed", "SPEED"), 0);
    EXPECT_LT(lstrcmpiA("alpha", "Beta"), 0);
    EXPECT_GT(lstrcmpiA("scene2", "Scene10"), 0);
    EXPECT_LT(lstrcmpA("A", "a"), 0);
    EXPECT_LT(lstrcmpA(nullptr, ""), 0);
    EXPECT_EQ(lstrcmpiA(nullptr, nullptr), 0);
}

TEST(StringsTest, MulDivRoundsAndRejects)
{
    EXPECT_EQ(MulDiv(10, 3, 4), 8);  // 7.5 rounds up
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);
    EXPECT_EQ(MulDiv(7, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x7fffffff, 4, 2), -1);
    EXPECT_EQ(MulDiv(100000, 100000, 1000), 10000000);
}

struct FormatCase {
    std::string expected;
    std::string actual;
};

std::string fmt(const char* f, ...)
{
    char buf[1100];
    va_list a;
    va_start(a, f);
    int n = wvsprintfA(buf, f, a);
    va_end(a);
    EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
    return buf;
}

TEST(StringsTest, WsprintfConversions)
{
    const FormatCase cases[] = {
        {"42", fmt("%d", 42)},
        {"-7", fmt("%i", -7)},
        {"4294967295", fmt("%lu", 0xffffffffu)},
        {"ff FF 0xff", fmt("%x %X %#x", 255, 255, 255)},
        {"00012|   12|12   ", fmt("%05d|%5d|%-5d", 12, 12, 12)},
        {"-0012", fmt("%05d", -12)},
        {"007", fmt("%.3u", 7)},
        {"Glen|  ab|x", fmt("%.4s|%4s|%c", "Glenmoor", "ab", 'x')},
        {"100%", fmt("%d%%", 100)},
        {"Scene 3 of 12", fmt("Scene %ld of %ld", LONG{3}, LONG{12})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(StringsTest, WsprintfStopsAt1024)
{
    std::string big(2000, 'x');
    char buf[1100];
    EXPECT_EQ(wsprintfA(buf, "%s", big.c_str()), 1024);
    EXPECT_EQ(std::string(buf).size(), 1024u);
}

}  // namespace
