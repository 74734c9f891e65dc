// The font tool: the same fonts give the same tables, and bad font lists are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built font tool as a child process and judges it by its exit code, its error text and
// the files it writes. Each test has its own scratch folder, where the outputs and the captured
// error stream go. One test compares two runs with each other and with the tables in the build;
// the other feeds the tool faulty lists.
const fs::path kTool = fs::path(VOK_BINARY_DIR) / "tools/fontgen/fontgen";
const fs::path kFonts = fs::path(VOK_SOURCE_DIR) / "platform/fonts";

using vok::test::ReadFile;

class Fontgen : public ::testing::Test {
  protected:
    // Runs the tool; returns its exit code and leaves what it said in `said`.
    int Run(const fs::path& list, const fs::path& output) {
        vok::test::ChildSpec spec;
        spec.args = {kTool.string(), list.string(), output.string()};
        spec.errors = (dir / "stderr.txt").string();
        const int status = vok::test::RunToEnd(spec);
        said = ReadFile(dir / "stderr.txt");
        return status;
    }

    vok::test::ScratchFolder scratch{"vok-fontgen"};
    // Initialised from scratch, so it must stay declared after it: members are built in order of
    // declaration.
    const fs::path dir = scratch.path();
    std::string said;
};

TEST_F(Fontgen, SameFontsGiveTheSameTables) {
    ASSERT_EQ(Run(kFonts / "fonts.txt", dir / "a.cpp"), 0) << said;
    ASSERT_EQ(Run(kFonts / "fonts.txt", dir / "b.cpp"), 0) << said;
    const std::string first = ReadFile(dir / "a.cpp");
    // Two empty files would also compare equal, so the output must have a real size.
    EXPECT_GT(first.size(), 10000u);
    EXPECT_EQ(first, ReadFile(dir / "b.cpp"));
    // The tables built into the platform are these.
    EXPECT_EQ(first, ReadFile(fs::path(VOK_BINARY_DIR) / "platform/fonts/text_glyphs.cpp"));
    EXPECT_EQ(first.find(kFonts.string()), std::string::npos) << "no checkout path in the output";
    EXPECT_FALSE(fs::exists(dir / "a.cpp.tmp"));
}

TEST_F(Fontgen, BadListsAreReportedWithTheirLine) {
    const std::string font = (kFonts / "LiberationSans-Regular.ttf").string();
    struct Case {
        std::string list;
        std::string message;
    };
    const Case cases[] = {
        {"# fonts\nok " + font + " 11 11 2\nbad " + font + " 11 11\n", ":3: missing descent"},
        {"f " + font + " eleven 11 2\n", ":1: pixels per em is not a number: eleven"},
        {"f " + font + " 11 11 2 7\n", ":1: unexpected field: 7"},
        {"f " + font + " 0 11 2\n", ":1: pixels per em out of range"},
        {"9f " + font + " 11 11 2\n", ":1: bad font name: 9f"},
        {"f " + (kFonts / "fonts.txt").string() + " 11 11 2\n", "cannot be read as a font"},
        {"f missing.ttf 11 11 2\n", "missing.ttf: cannot be read as a font"},
        {"# nothing\n", "lists no font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const fs::path list = dir / "list.txt";
        // The stream is a temporary that closes at the end of the statement, so the list is
        // written out before the tool reads it. Opening it also empties the previous case's list.
        std::ofstream(list) << c.list;
        EXPECT_EQ(Run(list, dir / "out.cpp"), 2);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(dir / "out.cpp")) << "a failed run leaves no output";
    }
    EXPECT_EQ(Run(dir / "absent.txt", dir / "out.cpp"), 2);
    EXPECT_NE(said.find("absent.txt: cannot be read"), std::string::npos) << said;
}

}  // namespace
