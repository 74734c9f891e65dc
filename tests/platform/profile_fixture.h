// A settings folder of its own for each test, and short forms of the profile calls on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/profile.h"
#include "platform/win16_kernel.h"
#include "tests/support/scratch_folder.h"

class ProfileFolder : public ::testing::Test {
  protected:
    void SetUp() override { vok::profile::SetSettingsFolder(folder); }
    void TearDown() override { vok::profile::SetSettingsFolder(""); }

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

    vok::test::ScratchFolder scratch{"vok-profile"};
    const std::string root = scratch.path();
    const std::string folder = root + "/windir";  // made by the first write or Put
};
