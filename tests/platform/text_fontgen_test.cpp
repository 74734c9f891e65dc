// The font tool: the same fonts give the same tables, and bad font lists are reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(VOK_BINARY_DIR) / "tools/fontgen/fontgen";
const fs::path kFonts = fs::path(VOK_SOURCE_DIR) / "platform/fonts";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Fontgen : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vok_fontgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool; returns its exit code and leaves what it said in `said`.
    int Run(const fs::path& list, const fs::path& output) {
        const fs::path log = dir / "stderr.txt";
        const std::string command = kTool.string() + " '" + list.string() + "' '" +
                                    output.string() + "' 2>'" + log.string() + "'";
        const int status = std::system(command.c_str());
        said = Read(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string said;
};

TEST_F(Fontgen, SameFontsGiveTheSameTables) {
    ASSERT_EQ(Run(kFonts / "fonts.txt", dir / "a.cpp"), 0) << said;
    ASSERT_EQ(Run(kFonts / "fonts.txt", dir / "b.cpp"), 0) << said;
    const std::string first = Read(dir / "a.cpp");
    EXPECT_GT(first.size(), 10000u);
    EXPECT_EQ(first, Read(dir / "b.cpp"));
    // The tables built into the platform are these.
    EXPECT_EQ(first, Read(fs::path(VOK_BINARY_DIR) / "platform/fonts/text_glyphs.cpp"));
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
        std::ofstream(list) << c.list;
        EXPECT_EQ(Run(list, dir / "out.cpp"), 2);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(dir / "out.cpp")) << "a failed run leaves no output";
    }
    EXPECT_EQ(Run(dir / "absent.txt", dir / "out.cpp"), 2);
    EXPECT_NE(said.find("absent.txt: cannot be read"), std::string::npos) << said;
}

}  // namespace
