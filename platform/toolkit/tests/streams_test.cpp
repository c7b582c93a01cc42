#include "toolkit/streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "toolkit/exception.h"

namespace {

std::string read_all(TStream& s)
{
    std::string out(static_cast<size_t>(s.Size()), '\0');
    s.SetPosition(0);
    s.ReadBuffer(out.data(), static_cast<int64_t>(out.size()));
    return out;
}

TEST(MemoryStream, WritesReadsAndSeeks)
{
    TMemoryStream m;
    m.WriteBuffer("hello world", 11);
    EXPECT_EQ(m.Size(), 11);
    EXPECT_EQ(m.Position(), 11);
    m.SetPosition(6);
    char buf[16] = {};
    EXPECT_EQ(m.Read(buf, 100), 5);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(m.Read(buf, 1), 0);
    m.Seek(-5, soFromEnd);
    m.WriteBuffer("W", 1);
    EXPECT_EQ(read_all(m), "hello World");
    m.SetSize(5);
    EXPECT_EQ(read_all(m), "hello");
    EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
}

TEST(MemoryStream, ExchangeSwapsContentsAndPositions)
{
    TMemoryStream a, b;
    a.WriteBuffer("abc", 3);
    b.WriteBuffer("x", 1);
    b.SetPosition(0);
    a.Exchange(b);
    EXPECT_EQ(a.Position(), 0);
    EXPECT_EQ(b.Position(), 3);
    EXPECT_EQ(read_all(a), "x");
    EXPECT_EQ(read_all(b), "abc");
}

TEST(MemoryStream, CopyFromZeroCopiesTheWholeSource)
{
    TMemoryStream src, dst;
    src.WriteBuffer("0123456789", 10);
    EXPECT_EQ(dst.CopyFrom(src, 0), 10);
    src.SetPosition(2);
    dst.CopyFrom(src, 3);
    EXPECT_EQ(read_all(dst), "0123456789234");
}

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("toolkit_fs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(FileStreamTest, CreateReplacesAndOpenReads)
{
    {
        TFileStream f(path("a.txt"), fmCreate);
        f.WriteBuffer("first version", 13);
    }
    {
        TFileStream f(path("a.txt"), fmCreate);
        f.WriteBuffer("second", 6);
        f.SetPosition(0);
        char buf[6];
        f.ReadBuffer(buf, 6);
        EXPECT_EQ(std::string(buf, 6), "second");
    }
    TFileStream f(path("a.txt"), fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(f.Size(), 6);
    EXPECT_EQ(read_all(f), "second");
}

TEST_F(FileStreamTest, MissingFileAndBadDirectoryRaise)
{
    EXPECT_THROW(TFileStream(path("missing"), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(path("no/such/dir/file"), fmCreate), EFCreateError);
    try {
        TFileStream f(path("missing"), fmOpenRead);
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message.find("Cannot open file"), std::string::npos);
    }
}

TEST_F(FileStreamTest, SetSizeCutsAndGrows)
{
    TFileStream f(path("b.bin"), fmCreate);
    f.WriteBuffer("abcdef", 6);
    f.SetSize(3);
    EXPECT_EQ(read_all(f), "abc");
    f.SetSize(5);
    EXPECT_EQ(f.Size(), 5);
}

}  // namespace
