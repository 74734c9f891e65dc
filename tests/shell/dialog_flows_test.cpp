// The program's dialogs driven through the keyboard in this process: the change-password
// dialog's modes and its errors, the failure handling of the entry, the prompt, the help
// request and the configuration dialog's buttons, and the promise that every password the
// change-password dialog accepts unlocks the saver afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/accounting.h"
#include "platform/dialog/help_file.h"
#include "platform/gdi_internal.h"
#include "platform/kernel/charset.h"
#include "platform/text/internal.h"
#include "resources/project_links.h"
#include "resources/resource_ids.h"
#include "settings/config_dialog.h"
#include "shell/change_password.h"
#include "shell/password_encoding.h"
#include "shell/password_prompt.h"
#include "tests/shell/dialog_flows_fixture.h"

namespace {

using flows::BoxSaying;
using flows::DialogFlows;
using flows::DialogTitled;
using flows::OpenDialogs;
using flows::TextOf;
using vok::accounting::Kind;

constexpr const char kChangeTitle[] = "Change Password";
constexpr const char kMismatch[] =
    "The values for New Password and Retype New Password do not match";
constexpr const char kWrongOld[] = "The value for Old Password is not correct.";
constexpr const char kNoHelp[] = "Not enough memory to start help.";

std::string FieldText(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

int FocusId(HWND dialog) {
    const HWND focus = GetFocus();
    return IsChild(dialog, focus) ? GetDlgCtrlID(focus) : 0;
}

// ---- the change-password dialog on its own

struct Step {
    const char* key;   // a key name, or nullptr to type `text`
    const char* text;  // typed into the focused field
    const char* state;
};

class ChangePasswordDialog : public DialogFlows {
  protected:
    void SetUp() override {
        DialogFlows::SetUp();
        ProgramStarted();
    }

    // Sets a first password through the dialog in set mode.
    void SetFirstPassword(const std::string& plain) {
        Type(20, plain);
        Press(30, "Tab");
        Type(40, plain);
        Press(50, "Enter");
        ASSERT_EQ(RunDialog(2000, DLGCHANGEPASSWORD), 1);
        Drain();
    }

    // Which controls are usable, the default button and the focus, as one line.
    static std::string StateOf(HWND d) {
        auto on = [d](int id) { return IsWindowEnabled(GetDlgItem(d, id)) ? '+' : '-'; };
        char line[80];
        std::snprintf(line, sizeof line, "old%c%c new%c%c retype%c%c ok%c def%d focus%d", on(100),
                      on(104), on(101), on(105), on(102), on(106), on(IDOK),
                      LOWORD(SendMessage(d, DM_GETDEFID, 0, 0)), FocusId(d));
        return line;
    }

    // Opens the dialog, notes its state at the start and after each step, then cancels it.
    std::vector<std::string> Walk(const std::vector<Step>& steps) {
        std::vector<std::string> seen;
        DWORD at = 20;
        Later(at, [&seen] { seen.push_back(StateOf(DialogTitled(kChangeTitle))); });
        for (const Step& s : steps) {
            at += 20;
            if (s.key) {
                Press(at, s.key);
            } else {
                Type(at, s.text);
            }
            Later(at + 10, [&seen] { seen.push_back(StateOf(DialogTitled(kChangeTitle))); });
        }
        Press(at + 20, "Escape");
        EXPECT_EQ(RunDialog(2000, DLGCHANGEPASSWORD), 0);
        Drain();
        return seen;
    }
};

std::vector<std::string> States(const char* start, const std::vector<Step>& s) {
    std::vector<std::string> out{start};
    for (const auto& step : s) out.push_back(step.state);
    return out;
}

TEST_F(ChangePasswordDialog, SetModeOffersOkExactlyWhileTheNewFieldHoldsText) {
    const std::vector<Step> steps = {
        {nullptr, "a", "old-- new++ retype++ ok+ def1 focus105"},
        {"Backspace", nullptr, "old-- new++ retype++ ok- def2 focus105"},
        {nullptr, "bc", "old-- new++ retype++ ok+ def1 focus105"},
        {"Tab", nullptr, "old-- new++ retype++ ok+ def1 focus106"},
        {nullptr, "x", "old-- new++ retype++ ok+ def1 focus106"},
    };
    EXPECT_EQ(Walk(steps), States("old-- new++ retype++ ok- def2 focus105", steps));
    EXPECT_EQ(Settings(), "<missing>");
}

TEST_F(ChangePasswordDialog, ChangeModeOpensTheNewFieldsExactlyWhileTheOldFieldHoldsText) {
    SetFirstPassword("first");
    const std::string stored = Settings();
    const std::vector<Step> steps = {
        {nullptr, "x", "old++ new++ retype++ ok+ def1 focus104"},
        {"Backspace", nullptr, "old++ new-- retype-- ok+ def1 focus104"},
        {nullptr, "fi", "old++ new++ retype++ ok+ def1 focus104"},
        {"Tab", nullptr, "old++ new++ retype++ ok+ def1 focus105"},
    };
    EXPECT_EQ(Walk(steps), States("old++ new-- retype-- ok+ def1 focus104", steps));
    EXPECT_EQ(Settings(), stored);
}

TEST_F(ChangePasswordDialog, EnterWithAnEmptyNewFieldInSetModeCancels) {
    Press(20, "Enter");
    EXPECT_EQ(RunDialog(2000, DLGCHANGEPASSWORD), 0);
    EXPECT_EQ(Settings(), "<missing>");
}

TEST_F(ChangePasswordDialog, EachFieldTakesAtMost20Characters) {
    SetFirstPassword("p");
    std::vector<std::string> texts;
    Type(20, "p");
    Press(30, "Tab");
    Type(40, "abcdefghijklmnopqrstuvwxyz");
    Press(50, "Tab");
    Type(60, "0123456789012345678901234");
    Later(100, [&texts] {
        const HWND d = DialogTitled(kChangeTitle);
        for (int id : {104, 105, 106}) texts.push_back(FieldText(d, id));
    });
    Press(110, "Escape");
    EXPECT_EQ(RunDialog(2000, DLGCHANGEPASSWORD), 0);
    const std::vector<std::string> expected = {"p", "abcdefghijklmnopqrst", "01234567890123456789"};
    EXPECT_EQ(texts, expected);
}

struct ErrorCase {
    const char* name;
    const char* stored;  // plain, set first; empty for set mode
    const char* oldText;
    const char* newText;
    const char* retype;
    const char* message;
    // after the message: Old, New, Retype and the focused field
    const char* fieldsAfter[3];
    int focusAfter;
};

const ErrorCase kErrors[] = {
    {"set mode, retype differs", "", "", "abc", "abd", kMismatch, {"", "", ""}, 105},
    {"set mode, retype empty", "", "", "abc", "", kMismatch, {"", "", ""}, 105},
    {"change mode, old wrong", "old", "olf", "n", "n", kWrongOld, {"", "", ""}, 104},
    {"change mode, old empty", "old", "", "", "", kWrongOld, {"", "", ""}, 104},
    {"change mode, retype differs", "old", "OLD", "a", "b", kMismatch, {"OLD", "", ""}, 105},
};

TEST_F(ChangePasswordDialog, UserErrorsShowTheirMessageEmptyTheFieldsAndKeepTheDialogOpen) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        if (*c.stored) SetFirstPassword(c.stored);
        const std::string before = Settings();

        DWORD at = 20;
        if (*c.oldText) Type(at, c.oldText);
        if (*c.stored) Press(at += 10, "Tab");
        Type(at += 10, c.newText);
        Press(at += 10, "Tab");
        Type(at += 10, c.retype);
        // A click on OK: Enter would mean Cancel in set mode while the New field is empty.
        Later(at += 10,
              [this] { Click(5, CentreOf(GetDlgItem(DialogTitled(kChangeTitle), IDOK))); });
        HWND box{};
        std::string caption;
        HWND owner{};
        Later(at += 50, [&] {
            box = BoxSaying(c.message);
            caption = TextOf(box);
            owner = GetWindow(box, GW_OWNER);
        });
        Press(at += 10, "Enter");  // the message box's OK
        std::vector<std::string> after;
        int focus = -1;
        bool open = false;
        Later(at += 50, [&] {
            const HWND d = DialogTitled(kChangeTitle);
            open = d.h != 0 && !BoxSaying(c.message);
            for (int id : {104, 105, 106}) after.push_back(FieldText(d, id));
            focus = FocusId(d);
        });
        Press(at += 10, "Escape");
        EXPECT_EQ(RunDialog(2000, DLGCHANGEPASSWORD), 0);
        Drain();

        ASSERT_TRUE(box) << "no message box saying \"" << c.message << "\"";
        EXPECT_EQ(caption, "Change Password");
        EXPECT_TRUE(owner);
        EXPECT_TRUE(open);
        EXPECT_EQ(after,
                  std::vector<std::string>(std::begin(c.fieldsAfter), std::end(c.fieldsAfter)));
        EXPECT_EQ(focus, c.focusAfter);
        EXPECT_EQ(Settings(), before) << "a failed OK or the Cancel after it wrote something";
        PutSettings("");
    }
}

// ---- failure handling with the whole program

TEST_F(DialogFlows, TheEntryEndsWith0WithoutADialogWhenItsProcedureInstanceFails) {
    // The first procedure instance is the hook's, the second the configuration dialog's.
    vok::faults::FailNth("MakeProcInstance", 2);
    const long long windows = vok::accounting::Made(Kind::Window);
    EXPECT_EQ(RunEntry("/c"), 0);
    EXPECT_EQ(vok::faults::Calls("DialogBox"), 0);
    EXPECT_EQ(vok::accounting::Made(Kind::Window), windows);
    EXPECT_EQ(vok::accounting::Live(Kind::ProcInstance), 0);
    EXPECT_EQ(vok::accounting::Live(Kind::Hook), 0);
    EXPECT_EQ(Settings(), "<missing>");
}

TEST_F(DialogFlows, WithoutTheHooksInstanceTheConfigurationStillRuns) {
    vok::faults::FailNth("MakeProcInstance", 1);
    Press(100, "Escape");
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(vok::faults::Calls("DialogBox"), 1);
    EXPECT_EQ(vok::accounting::Live(Kind::ProcInstance), 0);
}

class PromptFailure : public DialogFlows, public ::testing::WithParamInterface<const char*> {};

TEST_P(PromptFailure, TheSaverKeepsRunningAndTheNextInputAsksAgain) {
    // Protection on with no password stored: an empty entry unlocks.
    PutSettings("[ScreenSaver.Vok]\r\nPWProtected=1\r\n");
    const char* call = GetParam();
    int callsBefore = 0;
    Later(990, [call, &callsBefore] {
        callsBefore = vok::faults::Calls(call);
        vok::faults::FailNth(call, 1);
    });
    Press(1000, "Space");
    bool runningAfterFailure = false;
    std::size_t dialogsAfterFailure = 99;
    Later(1200, [&] {
        runningAfterFailure = IsWindow(SaverWindow) && IsWindowVisible(SaverWindow);
        dialogsAfterFailure = OpenDialogs().size();
    });
    Press(2000, "Space");
    HWND prompt{};
    bool closeGreyed = false;
    Later(2100, [&] {
        prompt = DialogTitled("Vok");
        closeGreyed = !vok::dialog::IsSystemCommandEnabled(prompt, SC_CLOSE);
    });
    Press(2200, "Enter");

    EXPECT_EQ(RunEntry("/s"), 0);
    EXPECT_EQ(vok::faults::Calls(call) - callsBefore, 2) << "one failed attempt, then the prompt";
    EXPECT_TRUE(runningAfterFailure);
    EXPECT_EQ(dialogsAfterFailure, 0u);
    EXPECT_TRUE(prompt) << "the second key brought no prompt";
    EXPECT_TRUE(closeGreyed);
    EXPECT_EQ(vok::accounting::Live(Kind::ProcInstance), 0);
    EXPECT_EQ(vok::accounting::Live(Kind::Window), 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, PromptFailure, ::testing::Values("MakeProcInstance", "DialogBox"));

class HelpRequest : public DialogFlows, public ::testing::WithParamInterface<const char*> {};

TEST_P(HelpRequest, HelpThatCannotStartSaysSoAndIsNeverAskedToQuit) {
    vok::faults::FailAll("WinHelp");
    HWND change{};
    HWND box{};
    HWND owner{};
    std::string caption;
    bool boxGone = false;
    Press(100, "Alt+P");
    Press(200, "Alt+S");
    Later(250, [&] { change = DialogTitled(kChangeTitle); });
    Press(300, GetParam());
    Later(350, [&] {
        box = BoxSaying(kNoHelp);
        caption = TextOf(box);
        owner = GetWindow(box, GW_OWNER);
    });
    Press(400, "Enter");
    Later(450, [&] { boxGone = !BoxSaying(kNoHelp) && DialogTitled(kChangeTitle); });
    Press(500, "Escape");  // Cancel: the help viewer must not be told to quit
    Press(600, "Escape");

    EXPECT_EQ(RunEntry("/c"), 1);
    ASSERT_TRUE(change);
    ASSERT_TRUE(box) << "no message saying \"" << kNoHelp << "\"";
    EXPECT_EQ(caption, "Vok");
    EXPECT_EQ(owner, change);
    EXPECT_TRUE(boxGone);
    EXPECT_EQ(HelpStarted, 0);
    EXPECT_EQ(vok::faults::Calls("WinHelp"), 1) << "a quit request went to a viewer never started";
}

TEST_P(HelpRequest, HelpOpensOnContext9000AndQuitsWhenTheDialogCloses) {
    std::vector<unsigned> contexts;
    std::vector<int> calls;
    auto note = [&] {
        const vok::dialog::HelpTopic* topic = vok::dialog::ShownHelpTopic();
        contexts.push_back(topic ? topic->context : 0);
        calls.push_back(vok::faults::Calls("WinHelp"));
    };
    Press(100, "Alt+P");
    Press(200, "Alt+S");
    Press(300, GetParam());
    Later(350, note);
    // The viewer now has the activation; the dialog's Cancel reaches it as a command.
    Later(400, [] { PostMessage(DialogTitled(kChangeTitle), WM_COMMAND, IDCANCEL, 0); });
    Later(450, note);
    // A later opening in the same run sends the quit request again when it closes.
    Press(500, "Alt+S");
    Press(600, "Escape");
    Later(650, note);
    Press(700, "Escape");

    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(contexts, (std::vector<unsigned>{9000, 0, 0}));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(HelpStarted, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpRequest, ::testing::Values("F1", "Alt+H"),
                         [](const auto& p) { return p.index == 0 ? "F1" : "HelpButton"; });

// The About box as it shows: every line of text, the project's addresses among them, fits the
// width of its control in the dialog's font, so none is cut or wrapped.
TEST_F(DialogFlows, EveryLineOfTheAboutBoxFitsItsControl) {
    std::vector<std::string> tooWide;
    std::vector<std::string> lines;
    Later(150, [&] { Click(50, CentreOf(GetDlgItem(DialogTitled("Vok"), IDC_ABOUT))); });
    Later(300, [&] {
        const HWND about = DialogTitled("About the Vok Screen Saver");
        const int font =
            vok::gdi::FontIdOf(HGDIOBJ(static_cast<WORD>(SendMessage(about, WM_GETFONT, 0, 0))));
        for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const std::string text = TextOf(c);
            if (!vok::dialog::IsClass(c, vok::dialog::kStaticClass) || text.empty()) continue;
            lines.push_back(text);
            RECT r;
            GetClientRect(c, &r);
            const SIZE size = vok::text::MeasureText(font, text.c_str(), -1);
            if (size.cx > r.right - r.left) tooWide.push_back(text);
        }
    });
    Press(400, "Escape");
    Press(500, "Escape");
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(lines.size(), 18u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), VOK_HOMEPAGE), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), VOK_BUGS), lines.end());
    EXPECT_TRUE(tooWide.empty()) << tooWide.front();
}

struct NestedButton {
    const char* name;
    int id;
    const char* title;
};

void PrintTo(const NestedButton& b, std::ostream* out) {
    *out << b.name;
}

class NestedFailure : public DialogFlows, public ::testing::WithParamInterface<NestedButton> {};

TEST_P(NestedFailure, AButtonWhoseProcedureInstanceFailsDoesNothing) {
    const NestedButton b = GetParam();
    Press(100, "Alt+P");  // protection on: "&Set Password..." becomes usable
    HWND config{};
    std::vector<std::string> seen;
    auto look = [&] {
        const HWND nested = DialogTitled(b.title);
        char line[80];
        std::snprintf(line, sizeof line, "dialogs %zu nested %d focus %d", OpenDialogs().size(),
                      nested.h != 0, FocusId(config));
        seen.push_back(line);
    };
    int callsBefore = 0;
    Later(150, [&] {
        config = DialogTitled("Vok");
        callsBefore = vok::faults::Calls("MakeProcInstance");
        vok::faults::FailNth("MakeProcInstance", 1);
        Click(50, CentreOf(GetDlgItem(config, b.id)));
    });
    Later(300, look);
    // Without the fault the same button opens its dialog; when that ends, OK has the focus.
    Later(310, [&] { Click(50, CentreOf(GetDlgItem(config, b.id))); });
    Later(450, look);
    Press(500, "Escape");
    Later(550, look);
    Press(600, "Escape");

    EXPECT_EQ(RunEntry("/c"), 1);
    char failed[40], opened[40], closed[40];
    std::snprintf(failed, sizeof failed, "dialogs 1 nested 0 focus %d", b.id);
    std::snprintf(opened, sizeof opened, "dialogs 2 nested 1 focus 0");
    std::snprintf(closed, sizeof closed, "dialogs 1 nested 0 focus %d", IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{failed, opened, closed}));
    EXPECT_EQ(vok::faults::Calls("MakeProcInstance") - callsBefore, 2);
    EXPECT_EQ(vok::accounting::Live(Kind::ProcInstance), 0);
    EXPECT_EQ(Settings(), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Buttons, NestedFailure,
                         ::testing::Values(NestedButton{"About", 3, "About the Vok Screen Saver"},
                                           NestedButton{"SetPassword", 202, kChangeTitle}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- every password the dialog accepts unlocks the saver

// The characters of the platform's character set a keyboard can type, and the ones the settings
// file and the encoding treat specially, drawn more often.
std::string Typeable() {
    std::string out;
    for (int c = 0x20; c <= 0xFF; ++c) {
        const bool control = c == 0x7F;
        const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        if (!control && !undefined) out.push_back(static_cast<char>(c));
    }
    return out;
}
constexpr char kSpecial[] = " =[]\"';#\\\xA0";

class PasswordRoundTrip : public DialogFlows {
  protected:
    void SetUp() override {
        DialogFlows::SetUp();
        ProgramStarted();
        PutSettings("[ScreenSaver.Vok]\r\nPWProtected=1\r\n");
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = "VokFlowsOwner";
        ASSERT_TRUE(RegisterClass(&wc));
        owner_ = CreateWindowEx(0, "VokFlowsOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                HWND{}, HMENU{}, instance, nullptr);
        ASSERT_TRUE(owner_);
    }

    char RandomChar() {
        static const std::string typeable = Typeable();
        const bool special = std::uniform_int_distribution<int>(0, 2)(rng_) == 0;
        const std::string_view from = special ? std::string_view(kSpecial) : typeable;
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng_)];
    }
    std::string RandomPassword() {
        std::string out(std::uniform_int_distribution<int>(0, 20)(rng_), ' ');
        for (char& c : out) c = RandomChar();
        return out;
    }
    // A password whose stored form is enclosed in double quotes, which the settings file
    // strips when it reads a value unless the writer protects it. (Blanks never reach either
    // end of a stored form: the first step at each end always changes a blank.)
    std::string QuotedWhenStored() {
        for (;;) {
            std::string plain(std::uniform_int_distribution<int>(2, 20)(rng_), ' ');
            for (char& c : plain) c = RandomChar();
            std::string stored = plain;
            EncodePassword(stored.data());
            if (stored.front() == '"' && stored.back() == '"') return plain;
        }
    }
    // The same text with the letter case of some letters changed.
    std::string RandomCase(std::string s) {
        for (char& c : s) {
            if (std::uniform_int_distribution<int>(0, 1)(rng_) == 0) continue;
            const auto u = static_cast<unsigned char>(c);
            const unsigned char upper = vok::kernel::UpperChar(u);
            c = static_cast<char>(upper != u ? upper : vok::kernel::LowerChar(u));
        }
        return s;
    }

    // Sets `next` through the dialog, typing the present password as the old one.
    int Change(const std::string& present, const std::string& next) {
        DWORD at = 20;
        if (!present.empty()) {
            Type(at, RandomCase(present));
            Press(at += 10, "Tab");
        }
        Type(at += 10, next);
        Press(at += 10, "Tab");
        Type(at += 10, RandomCase(next));
        Press(at += 10, "Enter");
        const int result = RunDialog(2000, DLGCHANGEPASSWORD, owner_);
        Drain();
        return result;
    }

    // What the prompt decides for a typed text; a wrong one's notice is dismissed.
    int Prompt(const std::string& typed, bool dismissNotice) {
        Type(20, typed);
        Press(30, "Enter");
        if (dismissNotice) Press(100, "Enter");
        GiveUpAfter(20000);
        const int result = VerifyPasswordToClose(owner_);
        Drain();
        return result;
    }

    std::mt19937 rng_{20240611};
    HWND owner_;
};

std::string Hex(const std::string& s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out.empty() ? "(empty)" : out;
}

TEST_F(PasswordRoundTrip, EveryPasswordTheDialogAcceptsUnlocksTheSaver) {
    std::string present;  // none stored yet: the prompt takes an empty entry
    for (int i = 0; i < 300; ++i) {
        // Every tenth a password whose stored form the file must quote.
        const std::string next = i % 10 == 5 ? QuotedWhenStored() : RandomPassword();
        SCOPED_TRACE("case " + std::to_string(i) + ": present " + Hex(present) + ", next " +
                     Hex(next));
        // In set mode an empty New field leaves Cancel as the default: nothing is accepted.
        const int expected = present.empty() && next.empty() ? 0 : 1;
        ASSERT_EQ(Change(present, next), expected);
        if (expected == 1) present = next;

        ASSERT_EQ(Prompt(RandomCase(present), false), 1) << "file:\n" << Settings();
        // One more character is a different password, except where the field's limit of 20
        // cuts it off again.
        const std::string longer = present + RandomChar();
        const int unlocks = present.size() == 20 ? 1 : 0;
        ASSERT_EQ(Prompt(longer, unlocks == 0), unlocks) << "typed " << Hex(longer);
    }
}

}  // namespace
