#include <gtest/gtest.h>
#include <platform_ext.h>

#include <cstring>

namespace {

struct MemoryTest : ::testing::Test {
    void TearDown() override { platform_fail_allocations_reset(); }
};

TEST_F(MemoryTest, MovableBlockLocksToStableZeroedMemory)
{
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST_F(MemoryTest, FixedBlockIsItsOwnAddress)
{
    for (UINT flags : {static_cast<UINT>(GMEM_FIXED), static_cast<UINT>(GPTR), static_cast<UINT>(LPTR)}) {
        HGLOBAL h = flags == LPTR ? LocalAlloc(flags, 64) : GlobalAlloc(flags, 64);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GlobalLock(h), h);
        EXPECT_EQ(GlobalSize(h), 64u);
        EXPECT_EQ(GlobalHandle(h), h);
        if (flags & GMEM_ZEROINIT) {
            auto* p = static_cast<unsigned char*>(h);
            for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
        }
        std::memset(h, 0x5a, 64);
        EXPECT_EQ(LocalFree(h), nullptr);
    }
}

TEST_F(MemoryTest, ReAllocKeepsContentsAndZeroesGrowth)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4096u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    for (int i = 4; i < 4096; ++i) ASSERT_EQ(p[i], 0);
    GlobalUnlock(h);
    GlobalFree(h);

    HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
    std::memcpy(f, "12345678", 8);
    HGLOBAL g = GlobalReAlloc(f, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::memcmp(g, "12345678", 8), 0);
    EXPECT_EQ(GlobalSize(g), static_cast<SIZE_T>(1 << 20));
    GlobalFree(g);
}

TEST_F(MemoryTest, ZeroByteMovableBlockIsDiscarded)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), h);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(MemoryTest, StaleAndMadeUpHandlesAreRefused)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(h), nullptr);
    int local = 0;
    for (HGLOBAL bad : {h, static_cast<HGLOBAL>(&local), reinterpret_cast<HGLOBAL>(uintptr_t{0x1234})}) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalFlags(bad), static_cast<UINT>(GMEM_INVALID_HANDLE));
    }
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST_F(MemoryTest, ForcedFailureReturnsNullAndLeavesBlocksAlone)
{
    long live = platform_global_blocks_live();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    std::memcpy(GlobalLock(h), "keep", 5);
    GlobalUnlock(h);

    platform_fail_allocations_after(1);
    HGLOBAL second = GlobalAlloc(GHND, 10);
    EXPECT_NE(second, nullptr);
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GHND, 10), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(LocalAlloc(LPTR, 10), nullptr);
    EXPECT_EQ(GlobalReAlloc(h, 1000, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "keep");
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 5, GMEM_MOVEABLE), h);  // shrinking needs no memory

    platform_fail_allocations_reset();
    HGLOBAL third = GlobalAlloc(GHND, 10);
    EXPECT_NE(third, nullptr);
    GlobalFree(third);
    GlobalFree(second);
    GlobalFree(h);
    EXPECT_EQ(platform_global_blocks_live(), live);
}

TEST_F(MemoryTest, LockedBlockDoesNotMoveUnlessAllowed)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    void* p = GlobalLock(h);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);
    EXPECT_EQ(GlobalLock(h), p);
    GlobalFree(h);  // frees even while locked, as in Win32
}

}  // namespace
