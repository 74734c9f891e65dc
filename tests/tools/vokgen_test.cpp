// The committed pictures, clips and icons are exactly what the generator makes now, and the
// generator makes nothing that is not committed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Vokgen, CommittedFilesEqualWhatTheGeneratorMakes) {
    const fs::path out = fs::temp_directory_path() / ("vokgen_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = std::string(VOKGEN) + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);

    const fs::path source = VOK_SOURCE_DIR;
    std::set<fs::path> made;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        made.insert(relative);
        EXPECT_EQ(Bytes(entry.path()), Bytes(source / relative))
            << relative << " differs from the generator's output: run vokgen on the source tree";
    }
    EXPECT_EQ(made.size(), 20u + 2u + 6u);
    // No stale pictures or clips beside the generated ones.
    for (const char* folder : {"resources/bitmaps", "resources/sounds"}) {
        for (const auto& entry : fs::directory_iterator(source / folder))
            EXPECT_TRUE(made.count(fs::relative(entry.path(), source))) << entry.path();
    }
    fs::remove_all(out);
}

}  // namespace
