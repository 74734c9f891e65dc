// A settings folder of its own for each test, and short forms of the profile calls on it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/profile.h"
#include "platform/win16_kernel.h"

class ProfileFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/vok-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root + "/windir";
        vok::profile::SetSettingsFolder(folder);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    // Puts a file into the folder byte for byte.
    void Put(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(folder);
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    // The file's bytes; "<missing>" when there is none.
    std::string Bytes(const std::string& name = "control.ini") const {
        std::ifstream in(PathOf(name), std::ios::binary);
        if (!in) return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string Get(const char* section, const char* key,
                           const char* defaultValue = "<default>",
                           const char* file = "control.ini") {
        char buffer[256];
        const int n =
            GetPrivateProfileString(section, key, defaultValue, buffer, sizeof buffer, file);
        EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
        return buffer;
    }
    static BOOL Set(const char* section, const char* key, const char* value,
                    const char* file = "control.ini") {
        return WritePrivateProfileString(section, key, value, file);
    }

    std::string root;
    std::string folder;
};
