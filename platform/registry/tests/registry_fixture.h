// Each test gets its own registry file in its own temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct RegistryTest : ::testing::Test {
    std::filesystem::path dir;
    std::string file;

    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "registry_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        file = (dir / "registry.reg").string();
        setenv("PLATFORM_REGISTRY", file.c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("PLATFORM_REGISTRY");
        std::filesystem::remove_all(dir);
    }

    std::string contents() const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void write_file(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }

    static HKEY create(const char* path)
    {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        return k;
    }

    static LONG set_dword(HKEY k, const char* name, DWORD v)
    {
        return RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }

    static LONG set_string(HKEY k, const char* name, const char* s)
    {
        return RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s), static_cast<DWORD>(strlen(s) + 1));
    }

    static DWORD get_dword(HKEY k, const char* name, LONG* result = nullptr)
    {
        DWORD v = 0xdeadbeef, size = sizeof v, type = 0;
        LONG r = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
        if (result) *result = r;
        return v;
    }
};
