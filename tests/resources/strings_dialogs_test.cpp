// The program's strings and dialogs as the program and the dialog manager read them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/dialog_template.h"
#include "platform/module.h"
#include "platform/win16.h"
#include "resources/project_links.h"
#include "resources/resource_image.h"

namespace {

using vok::kernel::DialogTemplate;

// Checks the strings and dialogs in the program's resource image against tables of expected
// values. Each test registers the image as a module here and reads it through the ordinary
// resource calls, so no test depends on another having run. Strings come through LoadString;
// dialogs go through LoadDialog, which finds, parses and releases a template, and are then
// compared with kDialogs field by field. Controls are matched by position, so their order in the
// tables must be that of the templates. Grouping and the wording of the About box have tests of
// their own.
HINSTANCE ProgramModule() {
    const auto image = vok::resources::Image();
    return vok::kernel::RegisterModule(image.data(), image.size());
}

TEST(ProgramStrings, EachFitsTheBufferItIsLoadedInto) {
    // The buffer is the size passed to LoadString, terminator included. "control.ini" has 11
    // characters and needs 12 of its 13 bytes; a text that outgrew its buffer would come back cut,
    // with a smaller count.
    struct Case {
        UINT id;
        const char* text;
        int buffer;
    };
    const Case cases[] = {
        {1000, "PWProtected", 22},
        {1001, "control.ini", 13},
        {1002, "ScreenSaver", 22},
        {1003, "Password", 16},
        {1004, "The values for New Password and Retype New Password do not match\n", 255},
        {1005, "Change Password", 30},
        {1006, "The value for Old Password is not correct.\n", 255},
        {1007, "ScreenSaver.Vok", 40},
        {1008, "Not enough memory to start help.\n", 255},
        {1009, "control.hlp", 13},
    };
    const HINSTANCE module = ProgramModule();
    ASSERT_TRUE(module);
    for (const Case& c : cases) {
        // This must hold the largest buffer in the table, 255.
        char buffer[256] = {};
        EXPECT_EQ(LoadString(module, c.id, buffer, c.buffer), static_cast<int>(std::strlen(c.text)))
            << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
    char buffer[8];
    // 999 and 1010 lie just outside the table. String resources are stored in blocks of 16, here
    // 992 to 1007 and 1008 to 1023, so both are empty entries in blocks that do exist, and must
    // read as length 0.
    EXPECT_EQ(LoadString(module, 999, buffer, 8), 0);
    EXPECT_EQ(LoadString(module, 1010, buffer, 8), 0);
}

// Takes a dialog from its name to a parsed template. The resource is released before the result is
// returned, so the template must not point into it. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value.
DialogTemplate LoadDialog(HINSTANCE module, LPCSTR name) {
    DialogTemplate d;
    const HRSRC found = FindResource(module, name, RT_DIALOG);
    const HGLOBAL loaded = LoadResource(module, found);
    const void* data = LockResource(loaded);
    EXPECT_NE(data, nullptr);
    EXPECT_TRUE(ParseDialogTemplate(data, SizeofResource(module, found), &d));
    FreeResource(loaded);
    return d;
}

constexpr int kEdit = -1;  // an edit field: bordered, password, no automatic scrolling
// The low four bits of a style hold the button or static type; masking with them keeps flags such
// as WS_TABSTOP out of the comparison.
constexpr DWORD kTypeBits = 0x0F;

// One expected control. The class decides how the type is read, since BS_ and SS_ values overlap;
// kEdit is negative and so cannot match either kind. An empty text demands an empty text, unlike
// nullptr.
struct Control {
    int id;
    const char* className;
    int type;          // BS_ or SS_ type, or kEdit
    const char* text;  // nullptr: a text of our own, not empty
    int x, y, width, height;
    bool tabStop;
};

// One expected dialog. The name is either a number made by MAKEINTRESOURCE or a real string, so it
// must not be read as text without checking which. Dialogs without DS_SETFONT carry no font and
// expect 0 points and an empty face.
struct Dialog {
    LPCSTR name;
    DWORD style;
    int x, y, width, height;
    const char* caption;
    int fontPoints;
    const char* fontFace;
    // Held in template order; controls with id -1 can occur more than once in a dialog, so an id
    // would not identify a row.
    std::vector<Control> controls;
};

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const char kPrompt[] =
    "The screen saver you are using is password protected.  You must type in the screen saver "
    "password to turn off the screen saver.";

std::vector<Control> AboutControls() {
    std::vector<Control> c = {
        {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 62, 184, 40, 14, true},
        {2007, "STATIC", SS_CENTER, nullptr, 29, 24, 106, 9, false},
        {2008, "STATIC", SS_CENTER, nullptr, 58, 32, 48, 8, false},
        {2009, "STATIC", SS_CENTER, nullptr, 32, 40, 99, 8, false},
        {2010, "STATIC", SS_CENTER, nullptr, 26, 54, 112, 8, false},
        {2011, "STATIC", SS_CENTER, nullptr, 48, 64, 67, 8, false},
        {2012, "STATIC", SS_CENTER, nullptr, 5, 88, 153, 8, false},
        {2014, "STATIC", SS_BLACKFRAME, "", 4, 21, 156, 55, false},
        {101, "STATIC", SS_CENTER, nullptr, 7, 2, 150, 9, false},
        {102, "STATIC", SS_CENTER, nullptr, 7, 11, 150, 9, false},
        {104, "STATIC", SS_CENTER, nullptr, 5, 79, 153, 8, false},
    };
    // Lines of text 9 units apart: id 107 is at 97 + 9 * 2 = 115. The rows after the loop keep the
    // same spacing, from 133 for id 109 to 169 for id 113.
    for (int id = 105; id <= 108; ++id)
        c.push_back({id, "STATIC", SS_CENTER, nullptr, 5, 97 + 9 * (id - 105), 153, 8, false});
    c.push_back({109, "STATIC", SS_CENTER, nullptr, 5, 133, 153, 8, false});
    // This row is 7 high, where its neighbours are 8.
    c.push_back({110, "STATIC", SS_CENTER, nullptr, 5, 142, 153, 7, false});
    c.push_back({111, "STATIC", SS_CENTER, nullptr, 5, 151, 153, 8, false});
    c.push_back({112, "STATIC", SS_CENTER, nullptr, 5, 160, 153, 8, false});
    c.push_back({113, "STATIC", SS_CENTER, nullptr, 5, 169, 153, 8, false});
    return c;
}

// The styles are compared whole, so a flag missing here or added to a template fails the test. The
// About row calls AboutControls while this table is initialised, before any test runs.
const Dialog kDialogs[] = {
    {MAKEINTRESOURCE(2000),
     kModal,
     8,
     16,
     174,
     79,
     "Change Password",
     0,
     "",
     {
         {100, "STATIC", SS_LEFT, "&Old Password:", 4, 3, 80, 14, false},
         {104, "EDIT", kEdit, "", 84, 3, 80, 14, true},
         {101, "STATIC", SS_LEFT, "&New Password:", 4, 21, 80, 14, false},
         {105, "EDIT", kEdit, "", 84, 21, 80, 14, true},
         {102, "STATIC", SS_LEFT, "&Retype New Password:", 4, 39, 80, 14, false},
         {106, "EDIT", kEdit, "", 84, 39, 80, 14, true},
         {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 4, 59, 40, 14, true},
         {109, "BUTTON", BS_PUSHBUTTON, "&Help", 64, 59, 40, 14, true},
         {2, "BUTTON", BS_PUSHBUTTON, "Cancel", 124, 59, 40, 14, true},
     }},
    {MAKEINTRESOURCE(2001),
     kModal,
     250,
     175,
     170,
     96,
     "",
     0,
     "",
     {
         {-1, "STATIC", SS_LEFT, kPrompt, 31, 3, 140, 40, false},
         {103, "STATIC", SS_LEFT, "Password:", 31, 45, 40, 14, false},
         {107, "EDIT", kEdit, "", 71, 45, 80, 14, true},
         {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 31, 66, 40, 14, true},
         {2, "BUTTON", BS_PUSHBUTTON, "Cancel", 111, 66, 40, 14, true},
         {108, "STATIC", SS_ICON, "", 3, 3, 32, 32, false},
     }},
    {MAKEINTRESOURCE(2002),
     kModal,
     8,
     16,
     174,
     79,
     "",
     0,
     "",
     {
         {108, "STATIC", SS_ICON, "", 3, 3, 0, 0, false},
         {-1, "STATIC", SS_LEFT,
          "Incorrect password; Check your screen saver password and try again.", 40, 3, 130, 40,
          false},
         {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 70, 50, 40, 14, true},
     }},
    {MAKEINTRESOURCE(2003),
     kModal | WS_VISIBLE | DS_SETFONT,
     34,
     32,
     189,
     97,
     "Vok",
     8,
     "MS Sans Serif",
     {
         {201, "BUTTON", BS_AUTOCHECKBOX, "&Password Protected", 9, 20, 78, 10, true},
         {202, "BUTTON", BS_PUSHBUTTON, "&Set Password...", 116, 16, 66, 16, true},
         {101, "BUTTON", BS_AUTORADIOBUTTON, "Full Sound", 9, 54, 46, 12, true},
         {102, "BUTTON", BS_AUTORADIOBUTTON, "Limited Sound", 67, 54, 57, 12, true},
         {103, "BUTTON", BS_AUTORADIOBUTTON, "No Sound", 137, 54, 45, 12, true},
         {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 5, 77, 49, 16, true},
         {3, "BUTTON", BS_PUSHBUTTON, "About", 70, 77, 49, 16, true},
         {2, "BUTTON", BS_PUSHBUTTON, "Cancel", 135, 77, 49, 16, true},
         {-1, "BUTTON", BS_GROUPBOX, "Password Options", 4, 7, 182, 30, false},
         {-1, "BUTTON", BS_GROUPBOX, "Sound Options", 4, 43, 182, 28, false},
     }},
    {"About", kModal | DS_SETFONT, 44, 31, 164, 201, "About the Vok Screen Saver", 8,
     "MS Sans Serif", AboutControls()},
};

// Compares everything but the id, which the caller checks first. Of the style only the bits named
// here count; WS_GROUP, for one, is not looked at.
void ExpectControl(const vok::kernel::DialogControl& got, const Control& want) {
    EXPECT_EQ(got.className, want.className);
    if (want.text != nullptr) {
        EXPECT_EQ(got.text, want.text);
    } else {
        EXPECT_FALSE(got.text.empty());
    }
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ((got.style & WS_TABSTOP) != 0, want.tabStop);
    EXPECT_EQ(got.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    if (want.type == kEdit) {
        // The mask has four flags and the result two, so this also demands that ES_AUTOHSCROLL and
        // ES_MULTILINE are clear. ES_PASSWORD lies outside kTypeBits, which is why edit fields
        // need a branch of their own.
        EXPECT_EQ(got.style & (ES_PASSWORD | WS_BORDER | ES_AUTOHSCROLL | ES_MULTILINE),
                  ES_PASSWORD | WS_BORDER);
    } else {
        EXPECT_EQ(got.style & kTypeBits, static_cast<DWORD>(want.type));
    }
}

TEST(ProgramDialogs, MatchTheirTablesInTemplateOrder) {
    const HINSTANCE module = ProgramModule();
    for (const Dialog& want : kDialogs) {
        // For a numbered dialog the pointer's value is the number itself, such as 2000, and not an
        // address. It is printed as a number because building a string from it would read memory
        // at that address.
        const std::string label = IS_INTRESOURCE(want.name)
                                      ? std::to_string(reinterpret_cast<std::uintptr_t>(want.name))
                                      : want.name;
        SCOPED_TRACE("dialog " + label);
        const DialogTemplate d = LoadDialog(module, want.name);
        EXPECT_EQ(d.style, want.style);
        EXPECT_EQ(d.x, want.x);
        EXPECT_EQ(d.y, want.y);
        EXPECT_EQ(d.width, want.width);
        EXPECT_EQ(d.height, want.height);
        EXPECT_EQ(d.caption, want.caption);
        EXPECT_EQ(d.fontPoints, want.fontPoints);
        EXPECT_EQ(d.fontFace, want.fontFace);
        // This has to stop the test on a mismatch, as the loop uses one index for both lists.
        ASSERT_EQ(d.controls.size(), want.controls.size());
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            // ExpectControl reports its own lines on failure; the two traces add which dialog and
            // control it was called for.
            SCOPED_TRACE("control " + std::to_string(i) + ", id " +
                         std::to_string(want.controls[i].id));
            EXPECT_EQ(d.controls[i].id, want.controls[i].id);
            ExpectControl(d.controls[i], want.controls[i]);
        }
    }
}

TEST(ProgramDialogs, SoundChoicesFormOneGroupStartingAtFullSound) {
    const DialogTemplate d = LoadDialog(ProgramModule(), MAKEINTRESOURCE(2003));
    // The fixed indexes below rely on this count and on the order that kDialogs lists for dialog
    // 2003.
    ASSERT_EQ(d.controls.size(), 10u);
    // A group runs from a control with WS_GROUP to the next one that has it. Set on 101 and clear
    // on 102 and 103, it puts the three choices in one group, within which the arrow keys move.
    EXPECT_NE(d.controls[2].style & WS_GROUP, 0u);  // 101
    EXPECT_EQ(d.controls[3].style & WS_GROUP, 0u);  // 102
    EXPECT_EQ(d.controls[4].style & WS_GROUP, 0u);  // 103
}

TEST(ProgramDialogs, AboutBoxIsFoundByNameInAnyCaseAndNamesTheSaver) {
    const HINSTANCE module = ProgramModule();
    EXPECT_TRUE(FindResource(module, "about", RT_DIALOG));
    EXPECT_TRUE(FindResource(module, "ABOUT", RT_DIALOG));
    const DialogTemplate d = LoadDialog(module, "About");
    // Gives the text of the first control with the id. An unknown id gives an empty string, so a
    // missing control fails the searches below instead of crashing them.
    auto text = [&](int id) {
        for (const auto& c : d.controls)
            if (c.id == id) return c.text;
        return std::string();
    };
    EXPECT_NE(text(101).find("Vok"), std::string::npos);
    EXPECT_NE(text(2012).find("MIT"), std::string::npos);
    // The project's addresses, as the build was given them, each whole on a line of its own.
    EXPECT_EQ(text(111), VOK_HOMEPAGE);
    EXPECT_EQ(text(113), VOK_BUGS);
    // The sentence runs over two controls. Joining them with a space finds the phrase wherever the
    // line break falls.
    EXPECT_NE((text(109) + " " + text(110)).find("find it and read about it at"),
              std::string::npos);
    EXPECT_NE(text(112).find("bug reports"), std::string::npos);
}

}  // namespace
