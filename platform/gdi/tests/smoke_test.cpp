#include <gtest/gtest.h>
#include <windows.h>
TEST(Smoke, Builds) { EXPECT_TRUE(true); }
