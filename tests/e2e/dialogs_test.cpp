// The real vok binary driven through the keyboard: the configuration dialog and what it writes,
// the change-password dialog and its help, the password prompt of a protected saver, and the
// exit codes of both modes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/vok_runner.h"
#include "tests/support/eventually.h"

namespace {

using e2e::TempDir;

constexpr int kTimedOut = 124;

// ---- running the binary

struct VokRun {
    std::string script;         // input lines
    std::string commandLine;    // after "--"
    const char* seconds = "4";  // of virtual time
    bool screenshot = false;    // written to screen.png in the folder
};

e2e::RunResult Start(const TempDir& dir, const VokRun& run) {
    dir.Write("input.txt", run.script);
    std::vector<std::string> args = {"--seconds", run.seconds, "--input", dir.File("input.txt")};
    if (run.screenshot) {
        args.push_back("--screenshot");
        args.push_back(dir.File("screen.png"));
    }
    args.push_back("--");
    if (!run.commandLine.empty()) args.push_back(run.commandLine);
    return e2e::RunVok(dir, args);
}

// The screen at the end of the run.
std::vector<std::uint32_t> Screen(const TempDir& dir, VokRun run) {
    run.screenshot = true;
    const e2e::RunResult result = Start(dir, run);
    EXPECT_TRUE(result.exitCode == kTimedOut || result.exitCode == 1 || result.exitCode == 0)
        << result.errors;
    return e2e::ReadScreenshot(dir.File("screen.png")).pixels;
}

// The settings file's bytes; "<missing>" when there is none.
std::string Settings(const TempDir& dir) {
    return access(dir.File("control.ini").c_str(), F_OK) == 0 ? dir.Read("control.ini")
                                                              : "<missing>";
}

// Key and typing lines at one time each, a tenth of a second apart from `start`.
std::string Steps(double start, const std::vector<std::string>& events) {
    std::string out;
    char at[16];
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::snprintf(at, sizeof at, "%.1f ", start + 0.1 * static_cast<double>(i));
        out += at + events[i] + "\n";
    }
    return out;
}

// "type TEXT", or nothing for an empty text (the script cannot type one).
std::vector<std::string> Typing(const std::string& text) {
    if (text.empty()) return {};
    return {"type " + text};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Through the configuration dialog: protection on, the password set (in set mode), then OK.
void ProtectWith(const TempDir& dir, const std::string& password) {
    const auto script = Steps(0.3, Join({{"key Alt+P", "key Alt+S"},
                                         Typing(password),
                                         {"key Tab"},
                                         Typing(password),
                                         {"key Enter", "key Enter"}}));
    const e2e::RunResult result = Start(dir, {script, "/c"});
    ASSERT_EQ(result.exitCode, 1) << result.errors;
    ASSERT_NE(Settings(dir).find("PWProtected=1"), std::string::npos) << Settings(dir);
}

// A key on the running saver brings the prompt (at 1 s); then `events` from 1.2 s on.
VokRun AtThePrompt(const std::vector<std::string>& events, const char* seconds = "4") {
    return {"1.0 key A\n" + Steps(1.2, events), "/s", seconds};
}

// ---- pixels

int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

constexpr int kWidth = 640;

Box DifferenceBox(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Box box{kWidth, 1 << 20, 0, 0};
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
    }
    return box;
}

// Black pixels inside the box that belong to no line running along most of a row or a column
// of it: the black text of a menu, without its frame and separators.
int BlackTextPixels(const std::vector<std::uint32_t>& screen, const Box& box) {
    auto black = [&](int x, int y) {
        return screen[static_cast<std::size_t>(y) * kWidth + x] == 0;
    };
    std::vector<int> rows(box.Height()), columns(box.Width());
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (!black(x, y)) continue;
            ++rows[y - box.top];
            ++columns[x - box.left];
        }
    }
    int text = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const bool line = rows[y - box.top] * 10 > box.Width() * 9 ||
                              columns[x - box.left] * 10 > box.Height() * 9;
            text += black(x, y) && !line;
        }
    }
    return text;
}

// ---- the configuration dialog

const char* const kFiles[] = {
    nullptr,
    "[ScreenSaver.Vok]\r\nSound=2\r\nPWProtected=1\r\n",
    "; kept as it is\n[Other]\nx = 1\n\n[screensaver.vok]\nSound = 0\nPWProtected=7\n"
    "[ScreenSaver]\nPassword=\"  x \"",
};

TEST(ConfigDialog, CancelLeavesTheSettingsFileAsItWas) {
    const std::pair<const char*, const char*> inputs[] = {
        {"Escape", "0.5 key Escape\n"},
        {"changes, then Escape", "0.5 key Alt+P\n0.6 key Tab\n0.7 key Right\n0.8 key Escape\n"},
        {"the window menu's Close", "0.5 key Alt+F4\n"},
    };
    for (const char* file : kFiles) {
        for (const auto& [name, script] : inputs) {
            SCOPED_TRACE(std::string(name) + " on " + (file ? file : "no file"));
            TempDir dir;
            if (file) dir.Write("control.ini", file);
            const e2e::RunResult result = Start(dir, {script, "/c"});
            EXPECT_EQ(result.exitCode, 1) << result.errors;
            EXPECT_EQ(Settings(dir), file ? file : "<missing>");
        }
    }
}

struct OkCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* keys;    // before OK
    const char* after;
};

const OkCase kOkCases[] = {
    {"no file, nothing changed", nullptr, "", "[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=1\r\n"},
    {"protection switched on", nullptr, "0.3 key Alt+P\n",
     "[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=1\r\n"},
    {"protection switched on and off", nullptr, "0.3 key Alt+P\n0.4 key Alt+P\n",
     "[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=1\r\n"},
    {"limited sound", nullptr, "0.3 key Tab\n0.4 key Right\n",
     "[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=2\r\n"},
    {"the arrows wrap within the sound choices", nullptr, "0.3 key Tab\n0.4 key Left\n",
     "[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=3\r\n"},
    {"both kept", "[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=2\r\n", "",
     "[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=2\r\n"},
    {"protection switched off", "[ScreenSaver.Vok]\r\nPWProtected=1\r\nSound=2\r\n",
     "0.3 key Alt+P\n", "[ScreenSaver.Vok]\r\nPWProtected=0\r\nSound=2\r\n"},
    {"a level of 0 shows as no sound", "[ScreenSaver.Vok]\r\nSound=0\r\n", "",
     "[ScreenSaver.Vok]\r\nSound=3\r\nPWProtected=0\r\n"},
    {"a level of 4 shows as no sound", "[ScreenSaver.Vok]\r\nSound=4\r\n", "",
     "[ScreenSaver.Vok]\r\nSound=3\r\nPWProtected=0\r\n"},
};

TEST(ConfigDialog, OkWritesProtectionThenSoundAsUnsignedNumbers) {
    for (const OkCase& c : kOkCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.before) dir.Write("control.ini", c.before);
        const e2e::RunResult result = Start(dir, {std::string(c.keys) + "0.8 key Enter\n", "/c"});
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_EQ(Settings(dir), c.after);
    }
}

// When the settings file cannot be written (a folder has its place), the dialogs go on without a
// word, as the program does, and the launcher says so once for the run, however many writes
// failed; a run that writes nothing, or writes fine, says nothing.
TEST(ConfigDialog, SettingsThatCannotBeWrittenAreToldOnceByTheLauncher) {
    const struct {
        const char* name;
        bool writable;
        const char* keys;
        int told;  // times the message comes
    } cases[] = {
        {"OK writes two settings", false, "0.3 key Alt+P\n0.8 key Enter\n", 1},
        {"a password and OK write three", false,
         "0.3 key Alt+P\n0.4 key Alt+S\n0.5 type abc\n0.6 key Tab\n0.7 type abc\n0.8 key Enter\n"
         "1.0 key Enter\n",
         1},
        {"Cancel writes nothing", false, "0.3 key Alt+P\n0.8 key Escape\n", 0},
        {"OK where the file can be written", true, "0.3 key Alt+P\n0.8 key Enter\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.writable) {
            ASSERT_EQ(mkdir(dir.File("control.ini").c_str(), 0755), 0);
        }
        const e2e::RunResult result = Start(dir, {c.keys, "/c"});
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        const std::string message =
            "vok: cannot write the settings file " + dir.File("control.ini") + "\n";
        int told = 0;
        for (std::size_t at = result.errors.find(message); at != std::string::npos;
             at = result.errors.find(message, at + 1)) {
            ++told;
        }
        EXPECT_EQ(told, c.told) << result.errors;
        if (c.writable) {
            EXPECT_NE(Settings(dir).find("PWProtected=1"), std::string::npos);
        }
    }
}

TEST(ConfigDialog, APasswordSetThenCancelStaysStoredAndProtectionAsItWas) {
    TempDir dir;
    const auto script = Steps(0.3, {"key Alt+P", "key Alt+S", "type Blade7", "key Tab",
                                    "type bLADE7", "key Enter", "key Escape"});
    const e2e::RunResult result = Start(dir, {script, "/c"});
    ASSERT_EQ(result.exitCode, 1) << result.errors;
    const std::string stored = Settings(dir);
    EXPECT_NE(stored.find("[ScreenSaver]"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("Password=\r\n"), std::string::npos) << "an empty password was stored";
    EXPECT_EQ(stored.find("PWProtected"), std::string::npos) << stored;

    // The password stored is the one typed: with protection on, it unlocks and another does not.
    dir.Write("control.ini", stored + "[ScreenSaver.Vok]\r\nPWProtected=1\r\n");
    EXPECT_EQ(Start(dir, AtThePrompt({"type BLADE7", "key Enter"})).exitCode, 0);
    EXPECT_EQ(Start(dir, AtThePrompt({"type Blade8", "key Enter", "key Enter"})).exitCode,
              kTimedOut);
}

TEST(ConfigDialog, F1DoesNothingThere) {
    TempDir dir;
    EXPECT_EQ(Differences(Screen(dir, {"0.5 key F1\n", "/c", "1"}), Screen(dir, {"", "/c", "1"})),
              0);
}

// ---- the change-password dialog

constexpr const char* kOpenChangePassword = "0.3 key Alt+P\n0.4 key Alt+S\n";

TEST(ChangePassword, F1OpensHelpOnContext9000AsTheHelpButtonDoes) {
    // With the focus on "&Help" (New, Retype, then past the greyed OK), F1 and pressing the
    // button must look the same.
    const std::string onHelp = kOpenChangePassword + std::string("0.5 key Tab\n0.6 key Tab\n");
    auto shown = [&](const TempDir& dir, const char* key) {
        return Screen(dir, {onHelp + (key ? std::string("0.8 key ") + key + "\n" : ""), "/c", "1"});
    };
    TempDir dir;
    const auto withF1 = shown(dir, "F1");
    EXPECT_EQ(Differences(withF1, shown(dir, "Space")), 0);
    // The help viewer's window appears at the top right of the screen.
    const Box help = DifferenceBox(withF1, shown(dir, nullptr));
    EXPECT_GT(help.Height(), 100);
    EXPECT_GT(help.right, kWidth - 40);

    // Asked for context 9000: a file with that topic shows it, whether it comes first or not;
    // one with topic 9001 instead shows the missing-topic page.
    auto helpWith = [&](const char* file) {
        TempDir other;
        other.Write("control.hlp", file);
        return shown(other, "F1");
    };
    const auto topic = helpWith("@9000 Alpha\nThe topic.\n");
    EXPECT_EQ(Differences(helpWith("@1 Index\nAnother topic.\n@9000 Alpha\nThe topic.\n"), topic),
              0);
    EXPECT_GT(Differences(helpWith("@9001 Alpha\nThe topic.\n"), topic), 0);
    EXPECT_GT(Differences(topic, withF1), 0) << "the settings folder's help file was not used";
}

TEST(ChangePassword, AfterAnErrorTheDialogStaysOpenAndTakesTheRightEntry) {
    TempDir dir;
    ProtectWith(dir, "first");
    const std::string stored = Settings(dir);
    // Wrong old password, then a mismatch, each message closed with Enter; then a good entry.
    const auto script =
        Steps(0.3, {"key Alt+S",   "type wrong", "key Tab",     "type n1",    "key Tab",
                    "type n1",     "key Enter",  "key Enter",   "type FIRST", "key Tab",
                    "type n1",     "key Tab",    "type n2",     "key Enter",  "key Enter",
                    "type second", "key Tab",    "type SECOND", "key Enter",  "key Escape"});
    ASSERT_EQ(Start(dir, {script, "/c"}).exitCode, 1);
    EXPECT_NE(Settings(dir), stored);
    EXPECT_EQ(Start(dir, AtThePrompt({"type Second", "key Enter"})).exitCode, 0);
}

TEST(ChangePassword, ErrorsAndCancelWriteNothing) {
    TempDir dir;
    ProtectWith(dir, "first");
    const std::string stored = Settings(dir);
    const auto script =
        Steps(0.3, {"key Alt+S", "type wrong", "key Tab", "type n1", "key Tab", "type n1",
                    "key Enter", "key Enter", "type first", "key Tab", "type n1", "key Tab",
                    "type n2", "key Enter", "key Enter", "key Escape", "key Escape"});
    ASSERT_EQ(Start(dir, {script, "/c"}).exitCode, 1);
    EXPECT_EQ(Settings(dir), stored);
}

// ---- the password prompt of a protected saver

TEST(PasswordPrompt, ClosesOnTheRightPasswordWhateverTheLetterCase) {
    TempDir dir;
    ProtectWith(dir, "Blade7");
    const std::pair<const char*, int> cases[] = {
        {"Blade7", 0},        {"BLADE7", 0},          {"blade7", 0},         {"bLaDe7", 0},
        {"Blade", kTimedOut}, {"Blade77", kTimedOut}, {"Blade8", kTimedOut}, {"", kTimedOut},
    };
    for (const auto& [typed, exitCode] : cases) {
        SCOPED_TRACE(typed);
        // Enter, and a second Enter for the notice of a wrong one.
        const auto result =
            Start(dir, AtThePrompt(Join({Typing(typed), {"key Enter", "key Enter"}})));
        EXPECT_EQ(result.exitCode, exitCode) << result.errors;
    }
}

TEST(PasswordPrompt, AWrongPasswordBringsTheNoticeAndTheNextInputAFreshPrompt) {
    TempDir dir;
    ProtectWith(dir, "Blade7");
    // The notice comes up over the prompt.
    const auto notice = Screen(dir, AtThePrompt({"type wrong", "key Enter"}, "1.5"));
    const auto prompt = Screen(dir, AtThePrompt({"type wrong"}, "1.5"));
    const Box box = DifferenceBox(notice, prompt);
    EXPECT_GT(box.Width(), 250);
    EXPECT_GT(box.Height(), 120);

    // After its OK both are gone, as after Escape on the prompt at the same moment.
    const auto dismissed = Screen(dir, AtThePrompt({"type wrong", "key Enter", "key Enter"}, "3"));
    const auto escaped = Screen(dir, {"1.0 key A\n1.2 type wrong\n1.4 key Escape\n", "/s", "3"});
    EXPECT_EQ(Differences(dismissed, escaped), 0);

    // The next key brings a fresh prompt, with an empty field.
    const VokRun again = {"1.0 key A\n" + Steps(1.2, {"type wrong", "key Enter", "key Enter"}) +
                              "2.0 key B\n" + Steps(2.2, {"type blade7", "key Enter"}),
                          "/s", "4"};
    EXPECT_EQ(Start(dir, again).exitCode, 0);
}

TEST(PasswordPrompt, EscapeAndCancelKeepTheSaverRunning) {
    TempDir dir;
    ProtectWith(dir, "Blade7");
    EXPECT_EQ(Start(dir, AtThePrompt({"key Escape"})).exitCode, kTimedOut);
    EXPECT_EQ(Start(dir, AtThePrompt({"type blade7", "key Tab", "key Tab", "key Space"})).exitCode,
              kTimedOut);
}

TEST(PasswordPrompt, AnEmptyStoredPasswordAcceptsAnEmptyEntryOnly) {
    const char* const files[] = {
        "[ScreenSaver.Vok]\r\nPWProtected=1\r\n",
        "[ScreenSaver]\r\nPassword=\r\n[ScreenSaver.Vok]\r\nPWProtected=1\r\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TempDir dir;
        dir.Write("control.ini", file);
        EXPECT_EQ(Start(dir, AtThePrompt({"key Enter"})).exitCode, 0);
        EXPECT_EQ(Start(dir, AtThePrompt({"type x", "key Enter", "key Enter"})).exitCode,
                  kTimedOut);
    }
}

TEST(PasswordPrompt, CloseIsGreyedAndNeitherAltF4NorF1DoesAnything) {
    TempDir dir;
    ProtectWith(dir, "Blade7");
    const auto plain = Screen(dir, AtThePrompt({}, "2"));
    for (const char* key : {"key Alt+F4", "key F1"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Differences(Screen(dir, AtThePrompt({key}, "2")), plain), 0);
        EXPECT_EQ(Start(dir, AtThePrompt({key, "type blade7", "key Enter"})).exitCode, 0)
            << "the prompt was no longer there";
    }

    // The window menu: on the prompt no item shows black text, as Close is greyed; the
    // configuration dialog's menu, made alike, shows Close in black.
    const auto promptMenu = Screen(dir, AtThePrompt({"key Alt+Space"}, "2"));
    const Box promptBox = DifferenceBox(promptMenu, plain);
    ASSERT_GT(promptBox.Width(), 50);
    EXPECT_EQ(BlackTextPixels(promptMenu, promptBox), 0);

    const auto config = Screen(dir, {"", "/c", "1"});
    const auto configMenu = Screen(dir, {"0.5 key Alt+Space\n", "/c", "1"});
    const Box configBox = DifferenceBox(configMenu, config);
    ASSERT_GT(configBox.Width(), 50);
    EXPECT_GT(BlackTextPixels(configMenu, configBox), 50);
}

// ---- exit codes

TEST(Entry, ConfigurationEndsWith1ForOkAndCancelWhateverTheCommandLine) {
    for (const char* line : {"/c", "-c", "c", "/C", "C", "", "/s ", " /s", "/sc", "config"}) {
        for (const char* key : {"Enter", "Escape"}) {
            SCOPED_TRACE(std::string("\"") + line + "\", " + key);
            TempDir dir;
            const auto result = Start(dir, {std::string("0.5 key ") + key + "\n", line, "2"});
            EXPECT_EQ(result.exitCode, 1) << result.errors;
        }
    }
}

TEST(Entry, AHeadlessSaverRunsItsCourseBesideAConfigurationDialogOnAnotherScreen) {
    TempDir dir;
    const auto first = e2e::StartVok(dir, {"--realtime", "--seconds", "60", "/c"}, "first.txt");
    const auto second = e2e::RunVok(dir, {"--seconds", "60", "/s"});
    EXPECT_EQ(second.exitCode, 124) << second.errors;
    EXPECT_TRUE(first->Running()) << "the dialog closed too";
    // Told to close, the configuration ends with 1, as it does on OK and Cancel.
    first->Signal(SIGTERM);
    EXPECT_EQ(first->WaitForExit(), 1) << dir.Read("first.txt");
}

}  // namespace
