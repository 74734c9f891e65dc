// What `cmake --install` and `cpack -G DEB` give, checked with the tools that read it: the exact
// list of files, a stripped program, the manual page through man, the screensaver managers'
// entry through desktop-file-validate, XScreenSaver's description through xmllint and vok
// itself, the icons at their sizes, the package through dpkg-deb and lintian; and the README's
// option block and address against the program and the build. A test whose tool is not
// installed says which Debian package brings it and is skipped (scripts/setup.sh installs them
// all).
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "packaging/icon_png.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Every file an installation holds, under its prefix.
std::vector<std::string> Installed() {
    // Both the installation test and the Debian package test compare against this list for
    // equality, so a file newly installed, or no longer installed, has to be changed here as well.
    // Paths are relative to the prefix, which is /usr in the package.
    std::vector<std::string> files = {
        "bin/vok",
        "share/applications/screensavers/vok.desktop",
        "share/doc/vok/copyright",
        "share/icons/hicolor/16x16/apps/vok.png",
        "share/icons/hicolor/32x32/apps/vok.png",
        "share/icons/hicolor/48x48/apps/vok.png",
        "share/man/man6/vok.6.gz",
    };
    if (VOK_DISPLAY_HOST) files.push_back("share/xscreensaver/config/vok.xml");
    // FilesUnder sorts the same way, so the two lists can be compared element by element.
    std::sort(files.begin(), files.end());
    return files;
}

// The code stays -1 until the tool has been run; out and err hold all it wrote to each stream.
struct ToolRun {
    int code = -1;
    std::string out, err;
};

// Runs one command to its end, with a limit of 120 seconds, by sending its two streams to files in
// the scratch folder and reading them back. The file names are fixed, so two runs must not share a
// scratch folder at the same time.
ToolRun RunTool(const vok::test::ScratchFolder& scratch, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}) {
    vok::test::ChildSpec spec;
    spec.args = args;
    // Without entries in env, spec.env is left as ChildSpec sets it up.
    if (!env.empty()) spec.env = vok::test::EnvironmentWith(env);
    spec.output = scratch.File("tool.out");
    spec.errors = scratch.File("tool.err");
    ToolRun run;
    run.code = vok::test::RunToEnd(spec, std::chrono::seconds(120));
    run.out = scratch.Read("tool.out");
    run.err = scratch.Read("tool.err");
    // The files go only after both were read, and they do go, so that the next run in this folder
    // can't pick up old text.
    fs::remove(spec.output);
    fs::remove(spec.errors);
    return run;
}

// The Debian package that brings a tool, when the tool is not on the PATH; empty when it is.
std::string MissingTool(const std::string& tool, const std::string& package) {
    // An unset PATH is read as an empty one: no folder is searched and the tool counts as missing.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return "";
    }
    return tool + " is not installed (Debian package " + package + ")";
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and from a helper
// function the test itself would carry on. Checks made before it in a test have already counted,
// which is why some tests ask for a tool only halfway through.
#define REQUIRE_TOOL(tool, package)                             \
    do {                                                        \
        const std::string missing = MissingTool(tool, package); \
        if (!missing.empty()) GTEST_SKIP() << missing;          \
    } while (false)

// Blank lines are kept, and the manual page test finds its paragraphs by them. A newline at the
// very end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) s += "  " + item + "\n";
    return s;
}

// The files under a folder, relative to it, sorted.
std::vector<std::string> FilesUnder(const std::string& root) {
    // Folders themselves are not listed, so an empty one goes unnoticed.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// libpng's simplified reading goes in a fixed order: the version is set, the header read, the
// format chosen, and only then the pixels fetched. A file that can't be read is reported as a test
// failure and the picture comes back without pixels, so the caller goes on to its own checks.
vok::packaging::RgbaPicture ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    vok::packaging::RgbaPicture p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return p;
    }
    image.format = PNG_FORMAT_RGBA;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE depends on the format, so it is right only after the format was set: 32 x 32
    // pixels of RGBA take 4096 bytes.
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
    }
    return p;
}

// The mean alpha of a picture, 0 to 255: scaling by area keeps it.
double Coverage(const vok::packaging::RgbaPicture& p) {
    double sum = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. A picture
    // half opaque and half transparent gives 127.5.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) sum += p.rgba[i];
    return p.rgba.empty() ? 0 : sum / (p.rgba.size() / 4);
}

// This asks the program in the build folder, not an installed one, so tests without an
// installation can use it too.
std::string HelpText(const vok::test::ScratchFolder& scratch) {
    const ToolRun help = RunTool(scratch, {VOK_BINARY, "--help"});
    EXPECT_EQ(help.code, 0) << help.err;
    return help.out;
}

// An installation with --strip into a folder of the test's own.
class InstalledTest : public ::testing::Test {
  protected:
    // Each test of this fixture installs afresh. When the assertion fails, GoogleTest doesn't run
    // the test's body, so the tests can count on the files being there.
    void SetUp() override {
        const ToolRun install = RunTool(
            scratch, {VOK_CMAKE, "--install", VOK_BINARY_DIR, "--prefix", prefix, "--strip"});
        ASSERT_EQ(install.code, 0) << install.out << install.err;
    }
    std::string Path(const std::string& file) const { return prefix + "/" + file; }

    // The order of these two matters: members are initialised as declared, and prefix is made from
    // scratch. The installation gets a folder of its own below the scratch folder because RunTool
    // writes its output files beside it, where FilesUnder(prefix) does not see them.
    vok::test::ScratchFolder scratch{"vok-packaging"};
    std::string prefix = scratch.File("prefix");
};

TEST_F(InstalledTest, HoldsExactlyTheExpectedFilesAndAStrippedProgram) {
    EXPECT_EQ(FilesUnder(prefix), Installed()) << "installed:\n"
                                               << Joined(FilesUnder(prefix)) << "expected:\n"
                                               << Joined(Installed());
    for (const std::string& file : Installed()) {
        struct stat st {};
        ASSERT_EQ(stat(Path(file).c_str(), &st), 0) << file;
        // The mask leaves the permission bits and drops the file type that st_mode also carries.
        // Only the program may be executable.
        EXPECT_EQ(st.st_mode & 0777, file == "bin/vok" ? 0755u : 0644u) << file;
    }

    REQUIRE_TOOL("readelf", "binutils");
    const ToolRun sections = RunTool(scratch, {"readelf", "-S", "-W", Path("bin/vok")});
    ASSERT_EQ(sections.code, 0) << sections.err;
    // Finding .text shows that readelf did list the sections; without that, empty output would
    // pass the checks for missing debug sections.
    EXPECT_NE(sections.out.find(".text"), std::string::npos) << sections.out;
    for (const char* debug : {".symtab", ".debug_info", ".debug_line"}) {
        EXPECT_EQ(sections.out.find(debug), std::string::npos) << "bin/vok keeps " << debug;
    }
    // Stripping left a program that runs.
    EXPECT_EQ(RunTool(scratch, {Path("bin/vok"), "--module-description"}).out, "SCRNSAVE : Vok\n");
}

TEST_F(InstalledTest, ManualPageRendersWithoutWarningsAndDescribesEveryOption) {
    REQUIRE_TOOL("man", "man-db");
    // The width and locale are fixed because the checks below depend on the layout: the indent of
    // entries and where lines break. With cat as the pager, nothing waits for a key.
    const ToolRun man = RunTool(
        scratch, {"man", "--warnings", "-l", Path("share/man/man6/vok.6.gz")},
        {"MANWIDTH=80", "MAN_KEEP_FORMATTING", "MANPAGER=cat", "PAGER=cat", "LC_ALL=C.UTF-8"});
    ASSERT_EQ(man.code, 0) << man.err;
    // Warnings go to the error stream, so it has to be empty as well as the exit code 0.
    EXPECT_EQ(man.err, "") << "man's warnings";
    const std::vector<std::string> page = Lines(man.out);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.front().find("VOK(6)"), std::string::npos) << page.front();

    // The words that begin an entry of the page (its tags), and its section headings.
    auto first_word = [](const std::string& line) {
        // For "       --size N" this gives "--size". When no space follows the word, find returns
        // npos and substr takes all that is left.
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) return std::string();
        return line.substr(start, line.find(' ', start) - start);
    };
    std::vector<std::string> headings, tags;
    for (std::size_t i = 1; i < page.size(); ++i) {
        const std::string& line = page[i];
        // Anything that starts in the first column is collected, the page's last line included.
        // The list is only searched for known names, so extra entries do no harm.
        if (!line.empty() && line[0] != ' ') headings.push_back(line);
        // An entry starts a paragraph at the page's indent of seven.
        if (page[i - 1].empty() && line.rfind("       ", 0) == 0 && line[7] != ' ') {
            tags.push_back(first_word(line));
        }
    }
    for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMAND LINE", "HOST OPTIONS",
                                "XSCREENSAVER MODE", "FILES", "ENVIRONMENT", "EXIT STATUS"}) {
        EXPECT_NE(std::find(headings.begin(), headings.end(), heading), headings.end())
            << "no section " << heading;
    }
    // Every option vok --help lists is an entry of the page.
    int options = 0;
    for (const std::string& line : Lines(HelpText(scratch))) {
        // Help text gives each option on a line that starts with two spaces and a dash; usage
        // lines and continued descriptions don't match and are passed over.
        if (line.rfind("  -", 0) != 0) continue;
        const std::string option = first_word(line);
        ++options;
        EXPECT_NE(std::find(tags.begin(), tags.end(), option), tags.end())
            << "the manual page has no entry for " << option;
    }
    // If the help's layout changed, the loop above could match nothing and check nothing; this
    // minimum makes that a failure.
    EXPECT_GE(options, 10) << "vok --help lists too few options to read";
    // So is every exit status the program and its host give.
    for (const char* status : {"0", "1", "2", "124"}) {
        EXPECT_NE(std::find(tags.begin(), tags.end(), status), tags.end())
            << "the manual page has no entry for exit status " << status;
    }
    // The rendered text is searched as it is, so an address broken over two lines would not be
    // found.
    EXPECT_NE(man.out.find(VOK_HOMEPAGE), std::string::npos);
    EXPECT_NE(man.out.find(VOK_BUGS), std::string::npos);
}

TEST_F(InstalledTest, ScreensaverEntryValidatesAndRunsTheInstalledProgramInXScreenSaversMode) {
    REQUIRE_TOOL("desktop-file-validate", "desktop-file-utils");
    const std::string entry = Path("share/applications/screensavers/vok.desktop");
    const ToolRun validate = RunTool(scratch, {"desktop-file-validate", entry});
    EXPECT_EQ(validate.code, 0) << validate.out << validate.err;
    // Hints are allowed (Screensaver is no main category); errors and warnings are not.
    for (const std::string& line : Lines(validate.out + validate.err)) {
        EXPECT_EQ(line.find("error:"), std::string::npos) << line;
        EXPECT_EQ(line.find("warning:"), std::string::npos) << line;
    }
    const std::vector<std::string> keys = Lines(vok::test::ReadFile(entry));
    // Whole lines are compared, so "Icon=vok.png" would not pass for "Icon=vok".
    auto has = [&](const std::string& line) {
        return std::find(keys.begin(), keys.end(), line) != keys.end();
    };
    EXPECT_TRUE(has("Type=Application"));
    EXPECT_TRUE(has("Exec=vok -root"));
    EXPECT_TRUE(has("TryExec=vok"));
    EXPECT_TRUE(has("Categories=Screensaver;"));
    EXPECT_TRUE(has("Icon=vok"));
    // The names it gives are the installed program's and icon's.
    EXPECT_TRUE(fs::exists(Path("bin/vok")));
    EXPECT_TRUE(fs::exists(Path("share/icons/hicolor/48x48/apps/vok.png")));
}

TEST_F(InstalledTest, XScreenSaversDescriptionIsWellFormed) {
    if (!VOK_DISPLAY_HOST) GTEST_SKIP() << "built without the display host, which installs it";
    REQUIRE_TOOL("xmllint", "libxml2-utils");
    // With --noout xmllint prints only its complaints, so a well-formed file leaves the error
    // stream empty.
    const ToolRun lint =
        RunTool(scratch, {"xmllint", "--noout", Path("share/xscreensaver/config/vok.xml")});
    EXPECT_EQ(lint.code, 0) << lint.err;
    EXPECT_EQ(lint.err, "");
}

// The words the settings panel may add to the hack's command: each slider's arg at its two ends
// and its default, each choice's arg-set.
std::vector<std::vector<std::string>> PanelArguments(const std::string& xml) {
    const auto attribute = [](const std::string& element, const std::string& name) {
        // The space in front and the =" behind keep "arg" from matching inside "arg-set" or at the
        // end of a longer name.
        const std::size_t at = element.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string();
        // The 3 stands for the space, the equals sign and the opening quote. In <number arg="..."
        // the match is at 7, so the value starts at 7 + 3 + 3 = 13.
        const std::size_t from = at + name.size() + 3;
        return element.substr(from, element.find('"', from) - from);
    };
    const auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    std::vector<std::vector<std::string>> found;
    // This is a plain scan from one '<' to the next, not an XML parser. Closing tags and comments
    // are visited as well and add nothing unless they carry these attributes.
    for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        if (const std::string set = attribute(element, "arg-set"); !set.empty()) {
            found.push_back(words(set));
        }
        const std::string arg = attribute(element, "arg");
        if (element.starts_with("<number") && arg.find('%') != std::string::npos) {
            for (const char* end : {"low", "high", "default"}) {
                // For an arg of "--size %" with low 1, high 9 and default 5, the three commands
                // are "--size 1", "--size 9" and "--size 5". Each starts from a fresh copy because
                // the replacement uses up the '%'.
                std::string filled = arg;
                filled.replace(arg.find('%'), 1, attribute(element, end));
                found.push_back(words(filled));
            }
        }
    }
    return found;
}

// Whatever the panel's settings add to `vok --root`, the installed vok takes.
TEST_F(InstalledTest, EveryArgumentOfXScreenSaversDescriptionIsTaken) {
    if (!VOK_DISPLAY_HOST) GTEST_SKIP() << "built without the display host, which installs it";
    const auto all = PanelArguments(vok::test::ReadFile(Path("share/xscreensaver/config/vok.xml")));
    // The scan returns an empty list when it recognises nothing, and the loop below would then
    // pass without running vok once.
    ASSERT_GE(all.size(), 6u) << "the sound choices and the speed slider";
    for (const auto& args : all) {
        // Each set of words is tried by itself; combinations of several settings are not.
        std::vector<std::string> command = {Path("bin/vok"), "--root"};
        command.insert(command.end(), args.begin(), args.end());
        command.push_back("--help");  // reads every option before it, then only prints
        const ToolRun run = RunTool(scratch, command);
        EXPECT_EQ(run.code, 0) << ::testing::PrintToString(args) << ": " << run.err;
    }
}

TEST_F(InstalledTest, IconsAreTheProgramsIconAtEachSize) {
    const std::string ico = vok::test::ReadFile(VOK_SOURCE_DIR "/resources/vok.ico");
    const vok::packaging::RgbaPicture icon =
        vok::packaging::ReadIcon(std::vector<std::uint8_t>(ico.begin(), ico.end()));
    // The comparison at 32 pixels further down is byte for byte, which needs a source icon of just
    // that size.
    ASSERT_EQ(icon.width, 32);
    // A wholly transparent icon would have coverage 0 at each size and pass the comparisons below.
    ASSERT_GT(Coverage(icon), 10) << "the icon should cover part of its square";
    for (int size : {16, 32, 48}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const vok::packaging::RgbaPicture png =
            ReadPng(Path("share/icons/hicolor/" + name + "/apps/vok.png"));
        EXPECT_EQ(png.width, size) << name;
        EXPECT_EQ(png.height, size) << name;
        // Scaled whole, not cropped or padded: as much of the square is covered.
        EXPECT_NEAR(Coverage(png), Coverage(icon), 1.0) << name;
        if (size == 32) {
            EXPECT_EQ(png.rgba, icon.rgba) << "the 32 px icon is the icon itself";
        }
    }
}

TEST(ReadmeTest, OptionBlockIsWhatHelpPrints) {
    if (!VOK_DISPLAY_HOST) GTEST_SKIP() << "the README shows the options of a vok with a display";
    const std::vector<std::string> readme = Lines(vok::test::ReadFile(VOK_SOURCE_DIR "/README.md"));
    auto heading = std::find(readme.begin(), readme.end(), "## Running `vok`");
    ASSERT_NE(heading, readme.end()) << "README.md has no heading \"## Running `vok`\"";
    // The fence has to be the bare three backticks; a line that also names a language is not taken
    // as the opening. The search starts at the heading, so earlier code blocks in the README don't
    // matter.
    auto open = std::find(heading, readme.end(), "```");
    ASSERT_NE(open, readme.end()) << "no code block under the heading";
    auto close = std::find(open + 1, readme.end(), "```");
    // Each search is asserted before its result is used, as the lines from open + 1 to close are
    // copied next.
    ASSERT_NE(close, readme.end()) << "the code block is not closed";
    const std::vector<std::string> block(open + 1, close);

    vok::test::ScratchFolder scratch("vok-readme");
    const std::vector<std::string> help = Lines(HelpText(scratch));
    // Going to the longer of the two lengths reports a line missing at the end, or one too many,
    // as "(nothing)" instead of leaving it out of the comparison.
    const std::size_t lines = std::max(block.size(), help.size());
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string want = i < help.size() ? help[i] : "(nothing)";
        const std::string have = i < block.size() ? block[i] : "(nothing)";
        // The first difference ends the test, since one added or dropped line shifts all that
        // follow.
        ASSERT_EQ(have, want) << "README.md's option block differs from vok --help at its line "
                              << i + 1 << ": copy vok --help's text there";
    }
}

TEST(ReadmeTest, SaysWhereToGetVokAndReportBugs) {
    const std::string readme = vok::test::ReadFile(VOK_SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find(VOK_HOMEPAGE), std::string::npos)
        << "README.md does not give the home page set in CMakeLists.txt, " << VOK_HOMEPAGE;
    EXPECT_NE(readme.find(VOK_BUGS), std::string::npos)
        << "README.md does not give the address for bugs set in CMakeLists.txt, " << VOK_BUGS;
}

// cpack -G DEB with the build's configuration, into a folder of the test's own.
TEST(DebianPackageTest, BuildsWithTheInstalledFilesAndLintianFindsNoError) {
    REQUIRE_TOOL("dpkg-deb", "dpkg");
    REQUIRE_TOOL("dpkg-shlibdeps", "dpkg-dev");
    vok::test::ScratchFolder scratch("vok-deb");
    // The configuration comes from the build folder, but -B sends the result to the scratch
    // folder, so an older package in the build folder can't be mistaken for this one.
    const ToolRun cpack =
        RunTool(scratch, {VOK_CPACK, "-G", "DEB", "--config", VOK_BINARY_DIR "/CPackConfig.cmake",
                          "-B", scratch.path()});
    ASSERT_EQ(cpack.code, 0) << cpack.out << cpack.err;
    std::vector<std::string> debs;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        // cpack may leave its working folder here too, so only names ending in .deb count.
        if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
    }
    ASSERT_EQ(debs.size(), 1u) << cpack.out;
    const std::string deb = debs.front();
    // The name is checked up to the underscore before the architecture, which depends on the
    // machine that builds it.
    EXPECT_EQ(fs::path(deb).filename().string().rfind("vok_" VOK_VERSION "-1_", 0), 0u) << deb;

    const ToolRun list = RunTool(scratch, {"dpkg-deb", "-c", deb});
    std::vector<std::string> files;
    for (const std::string& line : Lines(list.out)) {
        // "-rw-r--r-- root/root  255 2026-01-01 00:00 ./usr/share/...": the files, not folders.
        const std::size_t path = line.find(" ./usr/");
        // Folders, which start with 'd', and entries outside /usr are passed over.
        if (line.empty() || line[0] == 'd' || path == std::string::npos) continue;
        // The mode takes ten characters and a space, so the owner begins at 11. Files must belong
        // to root, not to the user who ran the build.
        EXPECT_EQ(line.substr(11, 10), "root/root ") << line;
        // " ./usr/" is seven characters long, so " ./usr/bin/vok" leaves "bin/vok", the form
        // Installed() uses.
        files.push_back(line.substr(path + 7));
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> want = Installed();
    // The Debian changelog is the one file the package has beyond a plain installation.
    want.push_back("share/doc/vok/changelog.Debian.gz");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(files, want) << "packaged:\n" << Joined(files) << "expected:\n" << Joined(want);

    auto field = [&](const std::string& name) {
        const ToolRun f = RunTool(scratch, {"dpkg-deb", "-f", deb, name});
        // dpkg-deb ends the value with a newline, which is cut off. An empty answer is returned as
        // it is, because size() - 1 would wrap around.
        return f.out.empty() ? f.out : f.out.substr(0, f.out.size() - 1);
    };
    EXPECT_EQ(field("Package"), "vok");
    EXPECT_EQ(field("Version"), VOK_VERSION "-1");
    EXPECT_EQ(field("Section"), "misc");
    EXPECT_EQ(field("Homepage"), VOK_HOMEPAGE);
    // dpkg-shlibdeps found what the program links.
    const std::string depends = field("Depends");
    // Only the package names are looked for; the versions in the field may change with the system
    // that builds it.
    for (const char* library : {"libc6", "libpng16-16", "libgif7"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }

    REQUIRE_TOOL("lintian", "lintian");
    // With --no-cfg the user's own lintian configuration has no say in the result.
    const ToolRun lintian = RunTool(scratch, {"lintian", "--no-cfg", deb});
    for (const std::string& line : Lines(lintian.out)) {
        // Lintian starts an error with "E: "; lines with other marks, such as warnings, are let
        // through here.
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    }
    EXPECT_EQ(lintian.code, 0) << lintian.out << lintian.err;
}

}  // namespace
