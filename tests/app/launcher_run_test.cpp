// Whole runs of the launcher with the test program (test_program.cpp), as a user runs vok.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "host/common/builtin_desktop.h"
#include "host/common/png_file.h"
#include "tests/support/child_process.h"
#include "tests/support/media_files.h"
#include "tests/support/scratch_folder.h"

namespace vok::app {
namespace {

using test::ReadFile;
using test::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::uint32_t kRed = 0xFF0000;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The test program with these arguments; stdout goes to a pipe (read with WaitForOutput) or a
// file, stderr to a file.
test::ChildSpec Program(const std::vector<std::string>& args, const std::string& out,
                        const std::string& err) {
    test::ChildSpec spec;
    spec.args = {VOK_TEST_PROGRAM};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.output = out;
    spec.errors = err;
    return spec;
}

// Each test has its own runtime folder (so parallel tests are not each other's previous
// instance) and its own settings folder.
class LauncherRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string runtime = folder_.File("runtime");
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    Result Run(std::vector<std::string> args) {
        // On the virtual screen, as asked: a display host would refuse to fall back to it.
        args.insert(args.begin(), {"--headless", "--windir", File("windows")});
        return RunAsIs(args);
    }

    // With no settings folder of the test's own.
    Result RunAsIs(const std::vector<std::string>& args) {
        Result r;
        r.exitCode = test::RunToEnd(Program(args, File("out.txt"), File("err.txt")));
        r.out = ReadFile(File("out.txt"));
        r.err = ReadFile(File("err.txt"));
        return r;
    }

    std::string File(const std::string& name) const { return folder_.File(name); }

    host::Picture Png(const std::string& name) {
        host::Picture p;
        std::string error;
        EXPECT_TRUE(common::ReadPng(File(name), &p, &error)) << error;
        return p;
    }

    // A run of one virtual second with every output.
    Result FullRun(const std::string& suffix) {
        return Run({"--size", "200x100", "--seconds", "1", "--screenshot",
                    File("s" + suffix + ".png"), "--record", File("r" + suffix + ".gif"), "--audio",
                    File("a" + suffix + ".wav"), "--", "/s", "extra"});
    }

    test::ScratchFolder folder_;
};

TEST_F(LauncherRun, TheTimeLimitEndsTheRunWithEveryOutputWritten) {
    const Result r = FullRun("");
    EXPECT_EQ(r.exitCode, 124) << r.err;
    EXPECT_THAT(r.out, HasSubstr("command line [/s extra]\nprevious 0\nshow 1\n"));
    EXPECT_THAT(r.out, HasSubstr("sound at 300\n"));
    // The run's end reached the program as the quit message: it closed its window itself.
    EXPECT_THAT(r.out, HasSubstr("ticks 9\n"));
    EXPECT_THAT(ReadFile(File("windows/control.ini")), HasSubstr("Ran=1"));

    // Nine ticks drew nine squares in the window, which the screenshot shows as it was at the
    // end, not after the window went; beside the window the desktop shows.
    const host::Picture shot = Png("s.png");
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 100);
    auto at = [&](int x, int y) { return shot.pixels[y * 200 + x]; };
    EXPECT_EQ(at(15, 15), kRed);
    EXPECT_EQ(at(95, 15), kRed);
    EXPECT_EQ(at(5, 15), 0u);  // the window's black background
    const host::Picture desktop = common::BuiltinDesktop(200, 100);
    for (int x : {100, 150, 199}) EXPECT_EQ(at(x, 5), desktop.pixels[5 * 200 + x]) << x;

    // The recording lasts the second and ends on the screenshot's picture.
    const auto gif = test::ReadGif(File("r.gif"));
    ASSERT_FALSE(gif.frames.empty());
    int total = 0;
    for (const auto& f : gif.frames) total += f.delay;
    EXPECT_EQ(total, 100);
    EXPECT_GE(gif.frames.size(), 9u);
    EXPECT_EQ(gif.frames.back().canvas.pixels, shot.pixels);

    // The beep sounds from the moment it was played, for its length, on the run's timeline.
    const auto wav = test::ReadWav(File("a.wav"));
    ASSERT_EQ(wav.samples.size(), 11025u);
    const std::size_t onset = 300 * 11025 / 1000;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        const bool beeping = i >= onset && i < onset + 1102;
        if (beeping != (wav.samples[i] != 0)) {
            ADD_FAILURE() << "sample " << i << " is " << wav.samples[i];
            break;
        }
    }
}

TEST_F(LauncherRun, TheSameCommandLineGivesTheSameFiles) {
    FullRun("1");
    FullRun("2");
    for (const char* name : {"s%.png", "r%.gif", "a%.wav"}) {
        std::string a = name, b = name;
        a.replace(a.find('%'), 1, "1");
        b.replace(b.find('%'), 1, "2");
        const auto first = ReadFile(File(a));
        EXPECT_FALSE(first.empty()) << a;
        EXPECT_EQ(first, ReadFile(File(b))) << name;
    }
}

TEST_F(LauncherRun, ScriptedInputReachesTheProgramWhichEndsTheRun) {
    WriteFile(File("input.txt"),
              "# the program ends on Escape\n0.25 type Hi\n0.35 click 20 30\n0.55 key Escape\n");
    const Result r = Run(
        {"--size", "200x100", "--input", File("input.txt"), "--screenshot", File("s.png"), "/s"});
    EXPECT_EQ(r.exitCode, 7) << r.err;  // the program's own result
    // In the order of the virtual timeline: typing at 0.25 s, the beep at the third tick, the
    // click at 0.35 s, Escape after the fifth tick.
    EXPECT_THAT(r.out, HasSubstr("char 72\nchar 105\nsound at 300\nclick 20030\nticks 5\n"));
    // The window is gone: the screen shows the desktop again everywhere.
    EXPECT_EQ(Png("s.png").pixels, common::BuiltinDesktop(200, 100).pixels);
}

TEST_F(LauncherRun, TheDesktopPictureIsFittedToTheScreen) {
    host::Picture picture = test::Filled(50, 25, 0x336699);
    std::string error;
    ASSERT_TRUE(common::WritePng(File("desk.png"), picture, &error)) << error;
    const Result r = Run({"--size", "200x100", "--seconds", "0.2", "--desktop", File("desk.png"),
                          "--screenshot", File("s.png")});
    EXPECT_EQ(r.exitCode, 124) << r.err;
    EXPECT_EQ(Png("s.png").pixels[99 * 200 + 199], 0x336699u);
}

TEST_F(LauncherRun, AProgramWaitingForInputThatCannotComeEndsTheRun) {
    const Result r = Run({"--size", "64x48", "--screenshot", File("s.png"), "idle"});
    EXPECT_EQ(r.exitCode, 124);
    EXPECT_THAT(r.err, HasSubstr("waits for input"));
    EXPECT_EQ(Png("s.png").width, 64);
}

TEST_F(LauncherRun, BadLaunchesStopBeforeTheProgramStarts) {
    WriteFile(File("bad.txt"), "0 move 1 1\n1 jump 2 2\n");
    WriteFile(File("nopng.png"), "text");
    WriteFile(File("far.txt"), "0 move 5 20\n");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "vok: unknown option --bogus"},
        {{"--size", "10"}, "vok: --size needs WIDTHxHEIGHT"},
        {{"--input", File("bad.txt")}, "vok: " + File("bad.txt") + ":2: unknown event \"jump\""},
        {{"--input", File("none.txt")}, "vok: " + File("none.txt") + ": No such file or directory"},
        {{"--size", "10x10", "--input", File("far.txt")}, ":1: Y 20 is off the screen (0..9)"},
        {{"--desktop", File("none.png")}, "vok: " + File("none.png") + ": No such file"},
        {{"--desktop", File("nopng.png")}, "vok: " + File("nopng.png") + ": not a readable PNG"},
        {{"--record", File("no/r.gif")}, "vok: " + File("no/r.gif") + ": No such file"},
        {{"--audio", File("no/a.wav")}, "vok: " + File("no/a.wav") + ": No such file"},
        {{"--screenshot", File("no/s.png")}, "vok: " + File("no/s.png") + ": cannot write in"},
        {{"--windir", File("bad.txt")}, "is not a folder"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_THAT(r.out, Not(HasSubstr("command line"))) << c.message;
    }
}

// The settings folder, named by --windir or $VOK_WINDIR, must exist or be makeable where it
// goes, and be writable; else the launch stops with the reason, instead of the program running
// and failing to save its settings without a word.
TEST_F(LauncherRun, TheSettingsFolderMustBeOneTheProgramCanWriteIn) {
    WriteFile(File("file.txt"), "text");
    ASSERT_EQ(symlink(File("gone").c_str(), File("dangling").c_str()), 0);
    mkdir(File("folder").c_str(), 0700);
    ASSERT_EQ(symlink(File("folder").c_str(), File("link").c_str()), 0);
    const struct {
        std::string folder;
        std::string message;  // empty: the run goes ahead and the program's setting is saved
        bool made = false;    // the run makes the folder (removed after it)
    } cases[] = {
        {File("file.txt"), " is not a folder"},
        {File("file.txt/"), ": a part of it is not a folder"},
        {File("file.txt/sub"), ": a part of it is not a folder"},
        {File("dangling"), " is a symbolic link to something that does not exist"},
        {File("none/sub"), " cannot be made: " + File("none") + " is not a folder that exists"},
        {"/proc/self", ": cannot write in it"},
        {"/proc/self/new", " cannot be made in /proc/self"},
        {File("folder"), ""},
        {File("link"), ""},
        {File("new"), "", true},
        {File("new/"), "", true},
    };
    for (const bool fromOption : {true, false}) {
        for (const auto& c : cases) {
            if (c.folder.starts_with("/proc/") && access("/proc/self", F_OK) != 0) continue;
            if (!fromOption) setenv("VOK_WINDIR", c.folder.c_str(), 1);
            const Result r = fromOption ? RunAsIs({"--windir", c.folder, "--seconds", "0.2"})
                                        : RunAsIs({"--seconds", "0.2"});
            unsetenv("VOK_WINDIR");
            const std::string what = (fromOption ? "--windir " : "$VOK_WINDIR ") + c.folder;
            if (!c.message.empty()) {
                EXPECT_EQ(r.exitCode, 2) << what;
                EXPECT_THAT(r.err, HasSubstr("vok: " + what + c.message));
                EXPECT_THAT(r.out, Not(HasSubstr("command line"))) << what;
                continue;
            }
            EXPECT_EQ(r.exitCode, 124) << what << "\n" << r.err;
            EXPECT_THAT(ReadFile(c.folder + "/control.ini"), HasSubstr("Ran=1")) << what;
            // The check of the folder leaves nothing in it, nor beside it.
            for (const std::string& folder : {c.folder, folder_.File("")}) {
                for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                    EXPECT_FALSE(entry.path().filename().string().starts_with(".vok-probe"))
                        << entry.path();
                }
            }
            std::filesystem::remove(c.folder + "/control.ini");
            if (c.made) std::filesystem::remove_all(c.folder);
        }
    }
}

std::string Times(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

bool AllPrintable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    });
}

// Whatever bytes the input, a file name or an option holds, the message shows each byte outside
// printable ASCII as \xNN, whole (a NUL does not end it) and with no control byte of its own.
TEST_F(LauncherRun, MessagesShowTheInputsBytesAsEscapes) {
    using namespace std::string_literals;
    const struct {
        std::string input;  // the --input file's bytes; empty: no file
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"0 move 1 1\n\x1b[2J\a key A\n"s, {}, ":2: bad time \"\\x1b[2J\\x07\""},
        {"1 key Q\0\xff!\n"s, {}, ":1: unknown key \"Q\\x00\\xff!\""},
        {"1 key A\r\n2 press\x7f\x80\x9b\n"s, {}, ":2: unknown event \"press\\x7f\\x80\\x9b\""},
        // A binary file's endless first line is quoted only in part.
        {std::string(5000, '\x01'), {}, ":1: bad time \"" + Times("\\x01", 40) + "...\""},
        {{}, {"--input", File("in\x1b]0;t\a.txt")}, "in\\x1b]0;t\\x07.txt: No such file"},
        {{}, {"--bogus\x1b[31m"}, "unknown option --bogus\\x1b[31m"},
        {{}, {"--size", "1\xe9x2"}, "not \"1\\xe9x2\""},
        {{}, {"--desktop", File("caf\xc3\xa9.png")}, "caf\\xc3\\xa9.png: No such file"},
        {{}, {"--screenshot", File("no\n/s.png")}, "no\\x0a/s.png: cannot write in"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (!c.input.empty()) {
            WriteFile(File("binary.txt"), c.input);
            args = {"--input", File("binary.txt")};
        }
        const Result r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(AllPrintable(r.err)) << r.err;
    }
}

TEST_F(LauncherRun, InformationOptionsPrintAndEnd) {
    Result r = Run({"--module-description"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "SCRNSAVE : Launcher test program\n");
    r = Run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.out, ::testing::StartsWith("Usage: vok [host options] [--] [command line]\n"));
}

// The options choose a host, or the first one of the build that can run here does: with no
// display reachable, the virtual screen. A build without the display host says so when nothing
// chose, and refuses the display's options.
TEST_F(LauncherRun, TheHostIsTheOneAskedForElseTheFirstThatCanRunHere) {
    const bool displayHost = VOK_HOST_SDL;
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* err;     // what stderr says
        const char* notErr;  // and what it does not
    } cases[] = {
        // Without a display the virtual screen is chosen only when asked for.
        {{"idle"},
         displayHost ? 2 : 124,
         displayHost ? "no display to run on" : "waits for input",
         displayHost ? "ticks" : "no display to run on"},
        {{"--headless", "idle"}, 124, "waits for input", "display"},
        {{"--seconds", "0.2", "idle"}, 124, "", "display"},
        {{"--sdl", "idle"},
         2,
         displayHost ? "no display to run on" : "without a display host",
         "ticks"},
        {{"-root"}, 2, displayHost ? "no display to run on" : "without a display host", "ticks"},
        // The display's own options choose it, and the virtual screen refuses them.
        {{"--pixel-size", "2", "idle"},
         2,
         displayHost ? "no display to run on" : "without a display host",
         "ticks"},
        {{"--headless", "--fps", "idle"}, 2, "--fps is for the display", "ticks"},
        {{"--scale", "2", "--seconds", "1", "idle"}, 2, "--scale is for the display", "ticks"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--windir", File("windows")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::ChildSpec spec = Program(args, File("out.txt"), File("err.txt"));
        spec.env = test::EnvironmentWith({"DISPLAY", "XSCREENSAVER_WINDOW"});
        const std::string what = ::testing::PrintToString(c.args);
        // A host picked wrongly would run -root's saver for ever.
        EXPECT_EQ(test::RunToEnd(spec, std::chrono::seconds(20)), c.exitCode)
            << what << "\n"
            << ReadFile(File("err.txt"));
        const std::string err = ReadFile(File("err.txt"));
        EXPECT_THAT(err, HasSubstr(c.err)) << what;
        EXPECT_THAT(err, Not(HasSubstr(c.notErr))) << what;
        if (!displayHost && c.args == std::vector<std::string>{"idle"}) {
            EXPECT_THAT(err, HasSubstr("without a display host: the program runs on the headless "
                                       "screen"));
        }
    }
    if (displayHost) {
        // The dialog as well: what is missing and how to run without it, at once.
        test::ChildSpec spec =
            Program({"--windir", File("windows"), "/c"}, File("out.txt"), File("err.txt"));
        spec.env = test::EnvironmentWith({"DISPLAY", "XSCREENSAVER_WINDOW"});
        EXPECT_EQ(test::RunToEnd(spec, std::chrono::seconds(20)), 2);
        EXPECT_THAT(ReadFile(File("err.txt")),
                    HasSubstr("vok: no display to run on: $DISPLAY is not set; to run on the "
                              "virtual screen instead, give --headless"));
    }
    const Result help = Run({"--help"});
    EXPECT_EQ(help.out.find("--sdl") != std::string::npos, displayHost) << help.out;
}

TEST_F(LauncherRun, SeparateHeadlessRunsAreNotEachOthersPreviousInstanceAndBothRecordFully) {
    test::ChildProcess first(
        Program({"--headless", "--windir", File("windows"), "--realtime", "--seconds", "60", "/s"},
                "", File("first.txt")));
    ASSERT_TRUE(first.WaitForOutput("previous")) << first.Output();
    EXPECT_THAT(first.Output(), HasSubstr("previous 0"));

    // Each virtual screen is a machine of its own: the second copy runs its whole course, and
    // its files are those of a run alone.
    const Result second = FullRun("2");
    EXPECT_EQ(second.exitCode, 124) << second.err;
    EXPECT_THAT(second.out, HasSubstr("previous 0"));
    EXPECT_TRUE(first.Running());
    first.Signal(SIGTERM);
    EXPECT_EQ(first.WaitForExit(), 7) << ReadFile(File("first.txt"));
    const Result alone = FullRun("1");
    EXPECT_EQ(alone.exitCode, 124) << alone.err;
    EXPECT_EQ(ReadFile(File("r2.gif")), ReadFile(File("r1.gif"))) << "the recording was cut short";
    EXPECT_EQ(ReadFile(File("a2.wav")), ReadFile(File("a1.wav"))) << "the sound was cut short";
}

// SIGHUP (the terminal went away) closes the program as SIGTERM and SIGINT do, through the
// program's own ending; SIGPIPE (a closed output pipe) is ignored.
TEST_F(LauncherRun, CloseSignalsEndTheRunThroughTheProgramAndSIGPIPEDoesNot) {
    const struct {
        const char* name;
        std::vector<int> signals;  // sent in order once the program runs
    } cases[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGINT", {SIGINT}},
        {"SIGHUP", {SIGHUP}},
        {"SIGPIPE then SIGTERM", {SIGPIPE, SIGTERM}},
    };
    for (const auto& c : cases) {
        // The time limit only bounds a run that a signal failed to end.
        test::ChildProcess run(
            Program({"--windir", File("windows"), "--realtime", "--seconds", "30", "/s"}, "",
                    File("err.txt")));
        EXPECT_TRUE(run.WaitForOutput("previous")) << c.name << ": " << run.Output();
        for (const int signal : c.signals) run.Signal(signal);
        // The program's window closed and its message loop ended with its own exit code.
        EXPECT_TRUE(run.WaitForOutput("ticks")) << c.name << ": " << run.Output();
        EXPECT_EQ(run.WaitForExit(), 7) << c.name << "\n" << ReadFile(File("err.txt"));
    }
}

}  // namespace
}  // namespace vok::app
