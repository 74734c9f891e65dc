// The committed pictures, clips and icons are exactly what the generator makes now, and the
// generator makes nothing that is not committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using vok::test::ReadFile;

TEST(Vokgen, CommittedFilesEqualWhatTheGeneratorMakes) {
    const vok::test::ScratchFolder scratch("vokgen");
    const fs::path out = scratch.File("out");
    vok::test::ChildSpec spec;
    spec.args = {VOKGEN, out.string()};
    spec.errors = scratch.File("stderr.txt");
    ASSERT_EQ(vok::test::RunToEnd(spec), 0) << scratch.Read("stderr.txt");

    const fs::path source = VOK_SOURCE_DIR;
    std::set<fs::path> made;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        made.insert(relative);
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(source / relative))
            << relative << " differs from the generator's output: run vokgen on the source tree";
    }
    EXPECT_EQ(made.size(), 20u + 2u + 6u);
    // No stale pictures or clips beside the generated ones.
    for (const char* folder : {"resources/bitmaps", "resources/sounds"}) {
        for (const auto& entry : fs::directory_iterator(source / folder))
            EXPECT_TRUE(made.count(fs::relative(entry.path(), source))) << entry.path();
    }
}

}  // namespace
