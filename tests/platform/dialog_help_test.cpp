// The help viewer: opening a topic, replacing it, quitting, closing it by hand, missing files,
// and the help file format.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dialog/help_file.h"
#include "platform/profile.h"
#include "tests/platform/dialog_fixture.h"
#include "tests/support/scratch_folder.h"

namespace vok::test {
namespace {

using dialog::HelpWindow;
using dialog::ShownHelpTopic;

// Fixture that points the settings folder at a scratch folder, so a test can place its own help
// files where WinHelp looks before it falls back on the built-in ones.
class Help : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        profile::SetSettingsFolder(folder.string());
    }
    // The settings folder is reset while the scratch folder still exists, because members are
    // destroyed only after TearDown has returned.
    void TearDown() override {
        DialogTest::TearDown();
        profile::SetSettingsFolder("");
    }
    void WriteFile(const char* name, const std::string& text) { scratch.Write(name, text); }
    // Must stay declared above `folder`: members are initialised in order of declaration, and
    // `folder` is taken from this one's path.
    ScratchFolder scratch{"vok-help"};
    const std::filesystem::path folder = scratch.path();
};

// The viewer is opened as CONTROL.HLP and shut as control.hlp, so both spellings have to reach the
// same help file.
TEST_F(Help, TheBuiltInControlHelpShowsThePasswordTopic) {
    EXPECT_TRUE(WinHelp(HWND{}, "CONTROL.HLP", HELP_CONTEXT, 9000));
    const HWND viewer = HelpWindow();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_EQ(GetActiveWindow(), viewer);
    EXPECT_EQ(TextOf(viewer), "Help");
    // Checked with ASSERT because the lines after it dereference the result.
    ASSERT_TRUE(ShownHelpTopic());
    EXPECT_EQ(ShownHelpTopic()->title, "Screen Saver Password");
    EXPECT_NE(ShownHelpTopic()->body.find("20 characters"), std::string::npos);
    EXPECT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_FALSE(HelpWindow());
}

TEST_F(Help, AnotherTopicReplacesTheOneShownInTheSameWindow) {
    // A line starting with @ opens a topic with its context number and title. In topic 2 the
    // single line break becomes a space and the blank line stays as a paragraph break.
    WriteFile("own.hlp", "@1 First\nOne.\n@2 Second\nTwo,\nstill two.\n\nThree.\n");
    ASSERT_TRUE(WinHelp(HWND{}, "own.hlp", HELP_CONTEXT, 1));
    const HWND viewer = HelpWindow();
    ASSERT_TRUE(WinHelp(HWND{}, "own.hlp", HELP_CONTEXT, 2));
    EXPECT_EQ(HelpWindow(), viewer);
    EXPECT_EQ(ShownHelpTopic()->title, "Second");
    EXPECT_EQ(ShownHelpTopic()->body, "Two, still two.\n\nThree.");
    ASSERT_TRUE(WinHelp(HWND{}, "own.hlp", HELP_CONTEXT, 77));
    EXPECT_EQ(ShownHelpTopic()->context, 77u);  // a topic the file lacks is said to be missing
    // HELP_INDEX takes no context number here and shows the file's first topic.
    EXPECT_TRUE(WinHelp(HWND{}, "own.hlp", HELP_INDEX, 0));
    EXPECT_EQ(ShownHelpTopic()->title, "First");
}

TEST_F(Help, AFileInTheSettingsFolderComesBeforeTheBuiltInOne) {
    // Uses the same name and context as the built-in topic, so only the title tells which of the
    // two was found.
    WriteFile("control.hlp", "@9000 Ours\nText.\n");
    ASSERT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    EXPECT_EQ(ShownHelpTopic()->title, "Ours");
}

TEST_F(Help, MissingUnreadableOrUnsafeFilesGiveZeroAndNoWindow) {
    // A missing topic does not fail the call, as context 77 shows above, so the zero for this file
    // has to come from the stray text before its first topic.
    WriteFile("broken.hlp", "text before any topic\n@1 T\n");
    for (const char* name : {"nosuch.hlp", "broken.hlp", "../control.hlp", "/etc/passwd", ""}) {
        EXPECT_FALSE(WinHelp(HWND{}, name, HELP_CONTEXT, 9000)) << name;
    }
    EXPECT_FALSE(WinHelp(HWND{}, nullptr, HELP_CONTEXT, 9000));
    // The same call succeeds in the first test, so this zero comes from the injected failure
    // alone.
    faults::FailNth("WinHelp", 1);
    EXPECT_FALSE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    EXPECT_FALSE(HelpWindow());
    // Goes further than HelpWindow(): a window created and then forgotten on a failure path would
    // still be counted here.
    EXPECT_EQ(accounting::Live(accounting::Kind::Window), 0);
}

TEST_F(Help, TheCloseButtonAndEscapeCloseTheViewer) {
    for (bool byKey : {false, true}) {
        ASSERT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
        const HWND viewer = HelpWindow();
        if (byKey) {
            Key(10, VK_ESCAPE);
        } else {
            Click(10, CentreOf(GetDlgItem(viewer, IDCANCEL)));
        }
        host.SetHorizon(host.Now() + 50);
        // Limited to 50 rounds, so a viewer that stays open ends in the failed check below and not
        // in an endless loop.
        for (int i = 0; i < 50 && IsWindow(viewer); ++i) {
            MSG m;
            while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            WaitMessage();
        }
        EXPECT_FALSE(IsWindow(viewer)) << (byKey ? "Escape" : "Close");
    }
}

TEST_F(Help, TheFileFormat) {
    struct Case {
        const char* text;
        bool ok;
        std::size_t topics;
    };
    // In the first case @6 has neither title nor text and still counts, giving 2 topics. A file
    // without any topic is refused, as are a number that is not numeric and 12345678901, which is
    // above the 32-bit limit of 4294967295.
    const Case cases[] = {
        {"# c\n@5 Five\nA\nB\n\n\nC\n@6\n", true, 2},
        {"\n\n@1 One\r\nLine\r\n", true, 1},
        {"", false, 0},
        {"# only a comment\n", false, 0},
        {"stray\n@1 One\n", false, 0},
        {"@x Bad\n", false, 0},
        {"@12345678901 Too big\n", false, 0},
    };
    for (const Case& c : cases) {
        std::vector<dialog::HelpTopic> topics;
        EXPECT_EQ(dialog::ParseHelpFile(c.text, &topics), c.ok) << c.text;
        // A refused file must also leave the list empty, so a caller never sees half of it.
        EXPECT_EQ(topics.size(), c.topics) << c.text;
    }
    std::vector<dialog::HelpTopic> topics;
    ASSERT_TRUE(dialog::ParseHelpFile("@5 Five\nA\nB\n\n\nC\n", &topics));
    EXPECT_EQ(topics[0].context, 5u);
    EXPECT_EQ(topics[0].title, "Five");
    // A and B are joined by a space, and the two blank lines before C shrink to a single paragraph
    // break.
    EXPECT_EQ(topics[0].body, "A B\n\nC");
}

}  // namespace
}  // namespace vok::test
