// NetUrl, NetExtStr and the text functions of NetSock against their examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetExtStr.h"
#include "NetSockText.h"
#include "NetUrl.h"

namespace {

struct UrlErrors {
    void Record(TObject*, const std::string& op, const std::string& msg)
    {
        ops.push_back(op);
        messages.push_back(msg);
    }
    std::vector<std::string> ops, messages;
};

TEST(NetURL, EncodesLettersDigitsBlanksAndTheRest)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a b&c", "a+b%26c"}, {"", ""}, {"a/b", "a%2fb"}, {"AZaz09", "AZaz09"},
        {"x.y-z_~", "x%2ey%2dz%5f%7e"}, {std::string("\xff\x01", 2), "%ff%01"},
    };
    TNetURL url(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(url.URLEncode(c.in), c.out) << c.in;
    }
    url.InputString = "a b";
    EXPECT_EQ(url.GetEncodeString(), "a+b");
}

TEST(NetURL, DecodesAndGivesBadInputBackUnchangedThroughOnError)
{
    struct Case {
        std::string in, out;
        bool error;
    } cases[] = {
        {"a+b%26c", "a b&c", false}, {"%41%2F%2f", "A//", false}, {"", "", false},
        {"50%", "50%", true},        {"%4", "%4", true},         {"%zz1", "%zz1", true},
        {"ok%4", "ok%4", true},      {"%41%", "%41%", true},
    };
    for (const Case& c : cases) {
        TNetURL url(nullptr);
        UrlErrors errors;
        url.OnError = TNetURL::TOnErrorEvent(&errors, &UrlErrors::Record);
        EXPECT_EQ(url.URLDecode(c.in), c.out) << c.in;
        ASSERT_EQ(errors.ops.size(), c.error ? 1u : 0u) << c.in;
        if (c.error) {
            EXPECT_EQ(errors.ops[0], "Error during decode");
            EXPECT_FALSE(errors.messages[0].empty());
        }
    }
}

TEST(ExStringList, SetGetAndDeleteByName)
{
    TExStringList l;
    l.SetValue("Host", "x");
    EXPECT_EQ(l.Text(), "Host: x\r\n");
    EXPECT_EQ(l.GetValue("host"), " x");
    l.SetValue("Accept", "a");
    l.SetValue("HOST", "y");
    EXPECT_EQ(l.Text(), "HOST: y\r\nAccept: a\r\n");
    EXPECT_EQ(l.GetValue("missing"), "");
    l.SetValue("Host", "");
    EXPECT_EQ(l.Text(), "Accept: a\r\n");
    l.SetValue("nothing", "");
    EXPECT_EQ(l.Count(), 1);
}

TEST(ExStringList, UnsortedSkipsLinesWithoutColonAndTakesTheFirstMatch)
{
    TExStringList l;
    l.Add("GET / HTTP/1.0");
    l.Add("Accept: one");
    l.Add("accept: two");
    l.Add("Accept");
    EXPECT_EQ(l.IndexOfName("ACCEPT"), 1);
    EXPECT_EQ(l.IndexOfName(""), -1);
    EXPECT_EQ(l.IndexOfName("GET / HTTP/1.0"), -1);
    EXPECT_EQ(l.GetValue("accept"), " one");
}

TEST(ExStringList, SortedUsesAHalvingSearch)
{
    TExStringList l;
    EXPECT_EQ(l.IndexOfName("a"), -1);
    l.SetSorted(true);
    for (const char* line : {"Zeta: 6", "alpha: 1", "Gamma: 3", "beta: 2", "omega: 9"}) {
        l.Add(line);
    }
    EXPECT_EQ(l.Get(0), "alpha: 1");
    for (const char* name : {"ALPHA", "beta", "gamma", "Omega", "zeta"}) {
        int i = l.IndexOfName(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(AnsiCompareText(l.Get(i).substr(0, l.Get(i).find(':')), name), 0);
    }
    EXPECT_EQ(l.IndexOfName("delta"), -1);
}

TEST(NthWord, PicksFieldsBetweenSingleDelimiters)
{
    struct Case {
        const char* text;
        char delim;
        int n;
        const char* word;
    } cases[] = {
        {"http://h:81/p", '/', 1, "http:"}, {"http://h:81/p", '/', 2, ""}, {"http://h:81/p", '/', 3, "h:81"},
        {"http://h:81/p", '/', 4, "p"},     {"http://h:81/p", '/', 5, ""}, {"HTTP/1.0 200 OK", ' ', 2, "200"},
        {"", ' ', 1, ""},                   {"abc", ' ', 1, "abc"},        {"abc", ' ', 0, ""},
        {"a b ", ' ', 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NthWord(c.text, c.delim, c.n), c.word) << c.text << " " << c.n;
    }
}

TEST(NthPos, FindsTheNthDelimiterOrGivesLengthPlusOne)
{
    struct Case {
        const char* text;
        int n;
        int pos;
    } cases[] = {
        {"http://h", 1, 6}, {"http://h", 2, 7}, {"http://h", 3, 9}, {"http://h/", 3, 10},
        {"http://h/p", 3, 9}, {"", 1, 1},       {"abc", 1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NthPos(c.text, '/', c.n), c.pos) << c.text << " " << c.n;
    }
}

TEST(StreamLn, WritesTheTextAndALineEnd)
{
    TMemoryStream m;
    StreamLn(m, "one");
    StreamLn(m, "");
    EXPECT_EQ(std::string(m.Memory(), static_cast<size_t>(m.Length())), "one\r\n\r\n");
}

}  // namespace
