// The resource compiler: every construct of a script comes back through the KERNEL calls as
// written, and every mistake is reported at its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/dialog_template.h"
#include "platform/kernel/icons.h"
#include "platform/kernel/resource_image.h"
#include "platform/win16.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tools/vokrc/lexer.h"
#include "tools/vokrc/script.h"

namespace {

namespace fs = std::filesystem;
using vok::kernel::DialogTemplate;

// These tests drive the resource compiler in two ways: in process through the fixture's Compile,
// and as the built program through RunToEnd. Compile turns script text into entries, writes them
// as an image and registers it as a module, so that results are read back with FindResource,
// LoadString and the other calls a program would use. Error runs the same path and returns the
// message of the mistake instead. Input files are made byte by byte in a scratch folder that each
// test gets afresh, and the result of the last successful compilation stays in `compiled`, where
// the tests look up which files were read.
class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two pictures share a file name but differ in size, so a resource's bytes tell which
        // folder it came from. The clip is no real WAV file: its bytes only have to come back
        // unchanged.
        Write("pic.bmp", Bmp(8, 2, 0));
        Write("sub/pic.bmp", Bmp(16, 1, 0));
        Write("icon.ico", Ico(32));
        Write("clip.wav", "RIFF-not-checked");
    }

    void Write(const std::string& name, const std::string& bytes) { scratch.Write(name, bytes); }
    std::string Read(const std::string& name) { return scratch.Read(name); }

    // A 1-bit black and white .bmp; gap bytes between colour table and pixels.
    static std::string Bmp(int width, int height, int gap) {
        // Rows of a DIB are padded to whole 4-byte units: a width of 8 gives 39 / 32 = 1 unit, 4
        // bytes, and a width of 33 would give 8.
        const int stride = (width + 31) / 32 * 4;
        // The 40-byte header, two colour table entries of 4 bytes, the gap, then the pixel rows,
        // all zero and therefore black.
        std::string dib(40 + 8 + gap + stride * height, '\0');
        BITMAPINFOHEADER h{40, width, height, 1, 1, 0, 0, 0, 0, 0, 0};
        std::memcpy(dib.data(), &h, 40);
        // Offset 44 is the second colour entry, after the header and the first entry. Only its
        // three colour bytes are set; the fourth is reserved and stays 0.
        std::memset(dib.data() + 44, 0xFF, 3);  // colour 1 white
        std::string file = "BM" + std::string(12, '\0') + dib;
        // The pixel offset counts from the start of the file: 14 bytes of file header, 48 of DIB
        // header and colours, and the gap. For 8 x 2 without a gap that is 62, in a file of 70
        // bytes.
        const std::uint32_t size = static_cast<std::uint32_t>(file.size()), offset = 14 + 48 + gap;
        // In the file header the size stands at byte 2 and the pixel offset at byte 10. Copying
        // the integers as they lie in memory gives the format's byte order on a little-endian
        // machine.
        std::memcpy(file.data() + 2, &size, 4);
        std::memcpy(file.data() + 10, &offset, 4);
        return file;
    }
    // An .ico holding one 1-bit image of side x side.
    static std::string Ico(int side) {
        const int stride = (side + 31) / 32 * 4;
        // An icon image holds two 1-bit masks one after the other, hence twice the rows here and
        // the doubled height in the header. For a side of 32 that is 48 + 2 * 4 * 32 = 304 bytes.
        std::string dib(40 + 8 + 2 * stride * side, '\0');
        BITMAPINFOHEADER h{40, side, 2 * side, 1, 1, 0, 0, 0, 0, 0, 0};
        std::memcpy(dib.data(), &h, 40);
        // The length is given because the literal holds zero bytes, at the first of which the
        // string would otherwise end. The three words are reserved 0, type 1 (icon) and a count of
        // 1.
        std::string dir("\0\0\1\0\1\0", 6);
        std::string entry(16, '\0');
        entry[0] = entry[1] = static_cast<char>(side);
        // The image starts right after the 6-byte directory and its single 16-byte entry, so at
        // 22.
        const std::uint32_t size = static_cast<std::uint32_t>(dib.size()), offset = 22;
        std::memcpy(entry.data() + 8, &size, 4);
        std::memcpy(entry.data() + 12, &offset, 4);
        return dir + entry + dib;
    }

    // test.rc is never written: its path serves for the messages and as the place from which the
    // script's relative file names are resolved. A mistake leaves as a ScriptError before anything
    // is registered.
    HINSTANCE Compile(const std::string& script, const std::vector<std::string>& folders = {}) {
        compiled = vokrc::CompileScriptText(script, (dir / "test.rc").string(), folders);
        const std::vector<std::uint8_t> image = vok::kernel::WriteResourceImage(compiled.entries);
        return vok::kernel::RegisterModule(image.data(), image.size());
    }
    // Only ScriptError is turned into text; another exception escapes and fails the test. A script
    // that compiles gives "<no error>", which cannot match an expected file and line.
    std::string Error(const std::string& script) {
        try {
            Compile(script);
        } catch (const vokrc::ScriptError& e) {
            return e.what();
        }
        return "<no error>";
    }

    // Has to stay above `dir`, which is initialised from it: members are initialised in the order
    // of their declaration.
    vok::test::ScratchFolder scratch{"vokrc"};
    const fs::path dir = scratch.path();
    vokrc::CompiledScript compiled;
};

std::string Loaded(HINSTANCE module, LPCSTR name, LPCSTR type) {
    const HRSRC found = FindResource(module, name, type);
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return data ? std::string(data, SizeofResource(module, found)) : "<none>";
}

// EXPECT is used because ASSERT cannot return from a function that gives a value; when parsing
// fails, the caller gets the template as far as it was filled.
DialogTemplate Dialog(HINSTANCE module, LPCSTR name) {
    DialogTemplate d;
    const HRSRC found = FindResource(module, name, RT_DIALOG);
    EXPECT_TRUE(ParseDialogTemplate(LockResource(LoadResource(module, found)),
                                    SizeofResource(module, found), &d));
    return d;
}

// A raw string, so backslashes and doubled quotes reach the resource compiler as they stand: it,
// not the C++ compiler, has to turn \x41\102 into AB. TWICE names another definition and so has to
// be followed twice to reach 42.
const char kEveryConstruct[] = R"rc(// A line comment
/* A block comment
   over two lines */
#define IDD_MAIN 300
#define IDC_NAME 42
#define MYSTYLE WS_POPUP | WS_CAPTION
#define TWICE IDC_NAME
STRINGTABLE
BEGIN
    1, "tab\there"
    2 "quote "" and \\ and \x41\102\n"
    0x10, "hex id"
END
IDD_MAIN DIALOG 1, 2, 300, 200
STYLE MYSTYLE | DS_MODALFRAME | NOT WS_CAPTION
CAPTION "Main ""one"""
FONT 10, "Face"
{
    CONTROL "c", TWICE, button, BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4
    LTEXT "l", 1, 0, 0, 10, 8
    CTEXT "c", 2, 0, 0, 10, 8, NOT WS_GROUP
    RTEXT "r", 3, 0, 0, 10, 8
    PUSHBUTTON "p", 4, 0, 0, 10, 8, WS_DISABLED
    DEFPUSHBUTTON "d", 5, 0, 0, 10, 8, NOT WS_TABSTOP
    CHECKBOX "x", 6, 0, 0, 10, 8
    AUTOCHECKBOX "a", 7, 0, 0, 10, 8
    RADIOBUTTON "r", 8, 0, 0, 10, 8
    AUTORADIOBUTTON "a", 9, 0, 0, 10, 8, WS_GROUP | WS_TABSTOP
    GROUPBOX "g", -1, 0, 0, 10, 8
    EDITTEXT 10, 0, 0, 10, 8, ES_PASSWORD | ES_AUTOHSCROLL
    ICON 7, 11, 5, 6
    ICON "named", 12, 5, 6, 32, 32
    CONTROL "", 65535, "Static", SS_BLACKFRAME, -1, -2 + 1, 3, (2 + 2) | 1
}
named DIALOG 0, 0, 10, 10
BEGIN
END
first BITMAP "pic.bmp"
2 BITMAP "pic.bmp"
second BITMAP "sub/pic.bmp"
1 ICON "icon.ico"
SOUND_00 WAVE "clip.wav"
SOUND_01 WAVE DISCARDABLE "clip.wav"
5 300 "clip.wav"
)rc";

TEST_F(ScriptTest, EveryConstructComesBackThroughTheKernel) {
    const HINSTANCE module = Compile(kEveryConstruct);
    ASSERT_TRUE(module);
    char text[64];
    LoadString(module, 1, text, sizeof text);
    EXPECT_STREQ(text, "tab\there");
    LoadString(module, 2, text, sizeof text);
    EXPECT_STREQ(text, "quote \" and \\ and AB\n");
    LoadString(module, 16, text, sizeof text);
    EXPECT_STREQ(text, "hex id");

    const DialogTemplate d = Dialog(module, MAKEINTRESOURCE(300));
    // The NOT takes away the WS_CAPTION that MYSTYLE brought in, and DS_SETFONT appears without
    // being written because the dialog has a FONT line.
    EXPECT_EQ(d.style, WS_POPUP | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.width, 300);
    EXPECT_EQ(d.height, 200);
    EXPECT_EQ(d.caption, "Main \"one\"");
    EXPECT_EQ(d.fontPoints, 10);
    EXPECT_EQ(d.fontFace, "Face");

    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    struct Want {
        int id;
        const char* className;
        const char* text;
        DWORD style;
        int x, y, w, h;
    };
    // In the order of the script's statements. Styles the script does not write are the defaults
    // of each statement, such as WS_GROUP for LTEXT or WS_TABSTOP for PUSHBUTTON; a NOT in the
    // script removes one, as for CTEXT and DEFPUSHBUTTON. Class names come back in capitals
    // whatever their spelling, and an icon's number becomes the text "#7". The last row checks
    // arithmetic: id 65535 reads back as -1, -2 + 1 is -1, and (2 + 2) | 1 is 5.
    const Want want[] = {
        {42, "BUTTON", "c", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 1, 2, 3, 4},
        {1, "STATIC", "l", kChild | SS_LEFT | WS_GROUP, 0, 0, 10, 8},
        {2, "STATIC", "c", kChild | SS_CENTER, 0, 0, 10, 8},
        {3, "STATIC", "r", kChild | SS_RIGHT | WS_GROUP, 0, 0, 10, 8},
        {4, "BUTTON", "p", kChild | BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0, 0, 10, 8},
        {5, "BUTTON", "d", kChild | BS_DEFPUSHBUTTON, 0, 0, 10, 8},
        {6, "BUTTON", "x", kChild | BS_CHECKBOX | WS_TABSTOP, 0, 0, 10, 8},
        {7, "BUTTON", "a", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 10, 8},
        {8, "BUTTON", "r", kChild | BS_RADIOBUTTON, 0, 0, 10, 8},
        {9, "BUTTON", "a", kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 0, 10, 8},
        {-1, "BUTTON", "g", kChild | BS_GROUPBOX, 0, 0, 10, 8},
        {10, "EDIT", "", kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 10,
         8},
        {11, "STATIC", "#7", kChild | SS_ICON, 5, 6, 0, 0},
        {12, "STATIC", "named", kChild | SS_ICON, 5, 6, 32, 32},
        {-1, "STATIC", "", kChild | SS_BLACKFRAME, -1, -1, 3, 5},
    };
    // Has to stop the test when the counts differ, as the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(d.controls.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const auto& c = d.controls[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.id, want[i].id);
        EXPECT_EQ(c.className, want[i].className);
        EXPECT_EQ(c.text, want[i].text);
        EXPECT_EQ(c.style, want[i].style);
        EXPECT_EQ(c.x, want[i].x);
        EXPECT_EQ(c.y, want[i].y);
        EXPECT_EQ(c.width, want[i].w);
        EXPECT_EQ(c.height, want[i].h);
    }

    // Without STYLE a dialog is a bordered popup with a system menu; named ones get numbers too.
    const DialogTemplate named = Dialog(module, "NAMED");
    EXPECT_EQ(named.style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_TRUE(named.controls.empty());
    // The unnumbered dialog got 1, the lowest number free beside 300; its width of 10 tells it
    // from the main dialog.
    EXPECT_EQ(Dialog(module, MAKEINTRESOURCE(1)).width, 10);

    // Bitmaps lose their file header; named ones are numbered around the script's own numbers.
    const std::string pic = Read("pic.bmp").substr(14), sub = Read("sub/pic.bmp").substr(14);
    // The expected bytes start at 14, past the file header that a bitmap resource does without.
    EXPECT_EQ(Loaded(module, "first", RT_BITMAP), pic);
    // `first` takes 1; as the script itself uses 2, `second` goes on to 3. Numbers written in the
    // script thus keep their meaning wherever named resources stand.
    EXPECT_EQ(Loaded(module, MAKEINTRESOURCE(1), RT_BITMAP), pic);
    EXPECT_EQ(Loaded(module, MAKEINTRESOURCE(2), RT_BITMAP), pic);
    // Asked for in capitals although the script has it in small letters: names are matched without
    // regard to case.
    EXPECT_EQ(Loaded(module, "SECOND", RT_BITMAP), sub);
    EXPECT_EQ(Loaded(module, MAKEINTRESOURCE(3), RT_BITMAP), sub);
    const HBITMAP bitmap = LoadBitmap(module, "first");
    EXPECT_TRUE(bitmap);
    DeleteObject(bitmap);

    EXPECT_NE(vok::kernel::IconImageOf(LoadIcon(module, MAKEINTRESOURCE(1))), nullptr);
    EXPECT_EQ(Loaded(module, "SOUND_00", "WAVE"), "RIFF-not-checked");
    // SOUND_01, the second named clip, which also shows that the word DISCARDABLE is accepted
    // before the file name.
    EXPECT_EQ(Loaded(module, MAKEINTRESOURCE(2), "WAVE"), "RIFF-not-checked");
    // Here the type is a number as well: the script line reads name 5, type 300.
    EXPECT_EQ(Loaded(module, MAKEINTRESOURCE(5), MAKEINTRESOURCE(300)), "RIFF-not-checked");

    // A file named in the script is listed under its path joined to the script's folder.
    EXPECT_NE(
        std::find(compiled.inputs.begin(), compiled.inputs.end(), (dir / "sub/pic.bmp").string()),
        compiled.inputs.end());
}

TEST_F(ScriptTest, MistakesAreReportedAtTheirFileAndLine) {
    // Each file is wrong in one respect: no bitmap signature, 4 bytes between colour table and
    // pixels (offset 66 instead of 62), and an icon with only a 16 x 16 image.
    Write("text.bmp", "this is not a picture");
    Write("gap.bmp", Bmp(8, 2, 4));
    Write("small.ico", Ico(16));
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"1 DIALOG 0,0,10,10\nBEGIN\n  BUTTON \"x\", 1, 0,0,1,1\nEND\n", 3,
         "unknown control statement BUTTON"},
        {"STRINGTABLE\nBEGIN\n 1, \"open\nEND\n", 3, "string is not closed on its line"},
        {"1 DIALOG 0,0,10\nBEGIN\nEND\n", 2, "expected ','"},
        {"1 DIALOG 0,0,1,1\nBEGIN\nLTEXT \"a\" 1, 0,0,1,1\nEND\n", 3, "expected ','"},
        {"1 DIALOG 0,0,10,10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", 2,
         "unknown name WS_NOSUCH"},
        {"2000 DIALOG 0,0,1,1\nBEGIN\nEND\n\n2000 DIALOG 0,0,1,1\nBEGIN\nEND\n", 5,
         "duplicate resource number 2000"},
        {"About DIALOG 0,0,1,1\nBEGIN\nEND\nABOUT DIALOG 0,0,1,1\nBEGIN\nEND\n", 4,
         "duplicate resource name ABOUT"},
        {"STRINGTABLE\nBEGIN\n1, \"a\"\n1, \"b\"\nEND\n", 4, "duplicate string number 1"},
        {"\n\nX BITMAP \"missing.bmp\"\n", 3, "cannot read"},
        {"X BITMAP \"text.bmp\"\n", 1, "is not a bitmap file"},
        {"X BITMAP \"gap.bmp\"\n", 1, "does not start its pixels right after its colour table"},
        {"\n1 ICON \"small.ico\"\n", 2, "has no 32 x 32 image"},
        {"\n/* open\n\n", 2, "comment is not closed"},
        {"1 DIALOG 0,0,40000,10\nBEGIN\nEND\n", 1, "size 40000 is out of range"},
        {"0 DIALOG 0,0,1,1\nBEGIN\nEND\n", 1, "resource number 0 is out of range"},
        {"#define A 1\n#define A 2\n", 2, "A is already defined"},
        {"#define A B\n#define B A\n1 DIALOG A,0,1,1\n", 3, "definition of"},
        {"#ifndef X\n", 1, "unknown directive #ifndef"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\", 1, 0,0,1,1\n", 1, "dialog is not closed with END"},
        {"STRINGTABLE\nBEGIN\n1, \"a\"\n", 1, "STRINGTABLE is not closed with END"},
        {"1 DIALOG 0,0,1,1 @\n", 1, "unexpected character '@'"},
        {"1 DIALOG 0,0,1,1\nFONT 8\nBEGIN\nEND\n", 3, "expected ','"},
        {"1 DIALOG 0,0,1,1\nMENU 3\nBEGIN\nEND\n", 2, "expected STYLE, CAPTION, FONT or BEGIN"},
        {"STRINGTABLE\nBEGIN\n1, \"\\q\"\nEND\n", 3, "unknown escape"},
        {"1 DIALOG 0x,0,1,1\n", 1, "hexadecimal number without digits"},
    };
    for (const Case& c : cases) {
        const std::string expected =
            (dir / "test.rc").string() + ":" + std::to_string(c.line) + ": ";
        const std::string got = Error(c.script);
        // rfind with position 0 matches only at the very start, so this asks whether the message
        // begins with the file and line. The text after it is searched for loosely, since some
        // messages also quote a path.
        EXPECT_EQ(got.rfind(expected, 0), 0u) << c.script << "\ngot: " << got;
        EXPECT_NE(got.find(c.message), std::string::npos) << c.script << "\ngot: " << got;
    }
}

// The program's ids header is read by both the C++ compiler and vokrc: its definitions count in
// the script, headers are found beside the file that includes them, a header with #pragma once
// is read once, and each header is an input of the image (so editing it remakes the image).
TEST_F(ScriptTest, IncludedHeadersDefineNamesForTheScript) {
    Write("ids.h", "#pragma once\n// Ids\n#define IDD_MAIN 300\n#include \"sub/more.h\"\n");
    Write("sub/more.h", "#pragma once\n#include \"deeper.h\"\n#define IDC_NAME (IDS_HELLO + 1)\n");
    Write("sub/deeper.h", "/* found beside more.h */\n#define IDS_HELLO 7\n");
    const HINSTANCE module = Compile(
        "#include \"ids.h\"\n#include \"sub/../ids.h\"\n"
        "STRINGTABLE\nBEGIN\n IDS_HELLO, \"hello\"\nEND\n"
        "IDD_MAIN DIALOG 0, 0, 10, 10\nBEGIN\n"
        " LTEXT \"n\", IDC_NAME, 0, 0, 1, 1\n DEFPUSHBUTTON \"ok\", IDOK, 0, 0, 1, 1\n"
        " PUSHBUTTON \"cancel\", IDCANCEL, 0, 0, 1, 1\nEND\n");
    ASSERT_TRUE(module);
    char text[16];
    // LoadString gives the length without the terminating zero.
    EXPECT_EQ(LoadString(module, 7, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
    const DialogTemplate d = Dialog(module, MAKEINTRESOURCE(300));
    ASSERT_EQ(d.controls.size(), 3u);
    // IDC_NAME is (IDS_HELLO + 1) with IDS_HELLO 7, so 8: a definition may be an expression over a
    // name from another header.
    EXPECT_EQ(d.controls[0].id, 8);
    // No header here defines IDOK or IDCANCEL; the resource compiler knows them by itself.
    EXPECT_EQ(d.controls[1].id, IDOK);
    EXPECT_EQ(d.controls[2].id, IDCANCEL);

    std::vector<std::string> headers;
    for (const std::string& input : compiled.inputs) {
        if (input.size() > 2 && input.substr(input.size() - 2) == ".h") headers.push_back(input);
    }
    // Comparing the whole list checks order and count at once: headers appear in the order they
    // are first read, and ids.h once despite its two includes.
    EXPECT_EQ(headers,
              (std::vector<std::string>{(dir / "ids.h").string(), (dir / "sub/more.h").string(),
                                        (dir / "sub/deeper.h").string()}));
}

// A header the build writes (the project's addresses) lives in no source folder: a header not
// beside the including file is found in the first include folder that holds it; one beside it
// wins; the tool takes the folders as --include-folder, and without them the header is missing.
TEST_F(ScriptTest, HeadersNotBesideTheIncluderAreFoundInTheIncludeFolders) {
    // The values differ between the copies, so the strings below tell which header was used.
    // extra.h exists only in the second folder, which shows that the search goes on past the
    // first.
    Write("gen1/links.h", "#pragma once\n#define HOME \"first\"\n");
    Write("gen2/links.h", "#define HOME \"second\"\n");
    Write("gen2/extra.h", "#define EXTRA 5\n");
    Write("beside.h", "#define B 2\n");
    Write("gen1/beside.h", "#define B 9\n");
    const std::string script =
        "#include \"links.h\"\n#include \"extra.h\"\n#include \"beside.h\"\n"
        "STRINGTABLE\nBEGIN\n 1, HOME\n EXTRA, \"extra\"\n B, \"b\"\nEND\n";
    const HINSTANCE module = Compile(script, {(dir / "gen1").string(), (dir / "gen2").string()});
    ASSERT_TRUE(module);
    char text[16];
    EXPECT_EQ(LoadString(module, 1, text, sizeof text), 5);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(LoadString(module, 5, text, sizeof text), 5);
    // B is 2, from the header beside the script. Had gen1/beside.h been taken, the string would
    // stand at 9, which the next check shows to be empty.
    EXPECT_EQ(LoadString(module, 2, text, sizeof text), 1);
    EXPECT_EQ(LoadString(module, 9, text, sizeof text), 0);
    EXPECT_NE(std::find(compiled.inputs.begin(), compiled.inputs.end(),
                        (dir / "gen1" / "links.h").string()),
              compiled.inputs.end());
    const std::string missing = Error(script);
    EXPECT_EQ(missing.rfind((dir / "test.rc").string() + ":1: ", 0), 0u) << missing;
    EXPECT_NE(missing.find("cannot read"), std::string::npos) << missing;

    Write("links.rc", script);
    // The same script through the program itself, to check its option and exit code; `extra` is
    // appended to the fixed arguments.
    auto run = [&](std::vector<std::string> extra) {
        vok::test::ChildSpec spec;
        spec.args = {VOKRC,        (dir / "links.rc").string(),
                     "--output",   (dir / "links.cpp").string(),
                     "--function", "demo::Image",
                     "--header",   "demo.h"};
        spec.args.insert(spec.args.end(), extra.begin(), extra.end());
        spec.errors = (dir / "stderr.txt").string();
        return vok::test::RunToEnd(spec);
    };
    // Run before the successful case, so the links.cpp found at the end can only come from the
    // second run.
    EXPECT_EQ(run({}), 1);
    EXPECT_NE(Read("stderr.txt").find("cannot read"), std::string::npos) << Read("stderr.txt");
    // gen2 alone is enough: it holds links.h and extra.h, and beside.h lies next to the script.
    EXPECT_EQ(run({"--include-folder", (dir / "gen2").string()}), 0) << Read("stderr.txt");
    EXPECT_TRUE(fs::exists(dir / "links.cpp"));
}

TEST_F(ScriptTest, MistakesInIncludesAreReportedAtTheirFileAndLine) {
    Write("resource.h", "#define A 1\nA DIALOG 0,0,1,1\n");
    Write("twice.h", "\n#define B 1\n");
    Write("self.h", "#include \"self.h\"\n");
    Write("unknown.h", "#pragma once\n\n#ifdef X\n");
    struct Case {
        const char* script;
        const char* file;  // where the mistake is
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"#include \"resource.h\"\n", "resource.h", 2,
         "an included file holds only #define, #include and #pragma once"},
        {"#include \"twice.h\"\n#include \"twice.h\"\n", "twice.h", 2, "B is already defined"},
        {"#include \"self.h\"\n", "self.h", 1, "#include nests too deep"},
        {"#include \"unknown.h\"\n", "unknown.h", 3, "unknown directive #ifdef"},
        {"\n#include \"missing.h\"\n", "test.rc", 2, "cannot read"},
        {"#include ids\n", "test.rc", 1, "#include needs a file name in quotes"},
        {"#include\n", "test.rc", 1, "#include needs a file name in quotes"},
        {"#pragma pack\n", "test.rc", 1, "unknown #pragma"},
    };
    for (const Case& c : cases) {
        const std::string expected = (dir / c.file).string() + ":" + std::to_string(c.line) + ": ";
        const std::string got = Error(c.script);
        EXPECT_EQ(got.rfind(expected, 0), 0u) << c.script << "\ngot: " << got;
        EXPECT_NE(got.find(c.message), std::string::npos) << c.script << "\ngot: " << got;
    }
}

TEST_F(ScriptTest, FilesThatCannotBeReadAreReportedWithTheReason) {
    Write("locked.wav", "RIFF");
    // Takes away reading but not removal, which depends on the folder's permissions, so the
    // scratch folder can still be cleared.
    fs::permissions(dir / "locked.wav", fs::perms::none);
    struct Case {
        std::string script;
        int line;
        std::string path;  // as the message quotes it
        std::string reason;
    };
    const std::string d = dir.string();
    // An empty name resolves to the script's folder itself, hence the path ending in a slash. In
    // the NUL case the C++ text \\0 gives the script the escape \0, and the message shows that
    // byte as \x00. The absolute /dev/null is taken as it is, not joined to the script's folder.
    std::vector<Case> cases = {
        {"X BITMAP \"sub\"\n", 1, d + "/sub", "it is a folder"},
        {"\n1 ICON \"\"\n", 2, d + "/", "it is a folder"},
        // Cut at the NUL, the name would open icon.ico.
        {"\n1 ICON \"icon.ico\\0.txt\"\n", 2, d + "/icon.ico\\x00.txt", "the name holds a NUL"},
        {"\n\nS WAVE \"missing.wav\"\n", 3, d + "/missing.wav", "No such file or directory"},
        {"S WAVE \"pic.bmp/clip.wav\"\n", 1, d + "/pic.bmp/clip.wav", "Not a directory"},
        {"S 300 \"/dev/null\"\n", 1, "/dev/null", "it is not a regular file"},
    };
    // Permissions do not stop root.
    if (::geteuid() != 0)
        cases.push_back({"S WAVE \"locked.wav\"\n", 1, d + "/locked.wav", "Permission denied"});
    for (const Case& c : cases) {
        // Compares the entire message, unlike the tests above, so the quoted path and the system's
        // wording of the reason are checked to the last character.
        EXPECT_EQ(Error(c.script), (dir / "test.rc").string() + ":" + std::to_string(c.line) +
                                       ": cannot read \"" + c.path + "\": " + c.reason)
            << c.script;
    }

    // The script itself: a folder in its place is not an empty script.
    try {
        // Reads the script from disk, which CompileScriptText does not. The expected message has
        // no line number, as no line was read.
        vokrc::CompileScript((dir / "sub").string());
        ADD_FAILURE() << "a folder compiled as a script";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir / "sub").string() + ": cannot read the script: it is a folder");
    }
}

TEST_F(ScriptTest, ToolWritesSourceOnlyForAGoodScript) {
    Write("good.rc", "1 BITMAP \"pic.bmp\"\n");
    // The first line is good and the second lacks its file name, so the mistake comes after a
    // resource has already been taken in.
    Write("bad.rc", "1 BITMAP \"pic.bmp\"\n2 BITMAP\n");
    const std::string tool = VOKRC;
    // Each output gets its own dependency file beside it, named after it with .d added. Standard
    // error is kept in a file because the tests read the reported message from it.
    auto run = [&](const std::string& script, const std::string& out) {
        vok::test::ChildSpec spec;
        spec.args = {tool,         (dir / script).string(),
                     "--output",   (dir / out).string(),
                     "--function", "demo::Image",
                     "--header",   "demo.h",
                     "--depfile",  (dir / (out + ".d")).string()};
        spec.errors = (dir / "stderr.txt").string();
        return vok::test::RunToEnd(spec);
    };
    EXPECT_EQ(run("bad.rc", "bad.cpp"), 1);
    // The folder is new for this test, so a missing bad.cpp means that the failed run wrote none.
    EXPECT_FALSE(fs::exists(dir / "bad.cpp"));
    EXPECT_NE(Read("stderr.txt").find("bad.rc:2: expected a file name"), std::string::npos)
        << Read("stderr.txt");

    EXPECT_EQ(run("good.rc", "good.cpp"), 0);
    const std::string source = Read("good.cpp");
    EXPECT_NE(source.find("#include \"demo.h\""), std::string::npos);
    // The function name demo::Image is split: its qualifier becomes the namespace and its last
    // part the function, with --header giving the include.
    EXPECT_NE(source.find("namespace demo {"), std::string::npos);
    EXPECT_NE(source.find("std::span<const std::uint8_t> Image()"), std::string::npos);
    // The picture has to be listed as a dependency, or a build would not remake the source when
    // only the picture changes.
    EXPECT_NE(Read("good.cpp.d").find((dir / "pic.bmp").string()), std::string::npos);
}

}  // namespace
