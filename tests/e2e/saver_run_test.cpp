// The real vok binary running the saver on the headless screen: how it ends, what it shows and
// what it plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/vok_runner.h"
#include "tests/support/eventually.h"
#include "tests/support/media_files.h"

namespace {

using e2e::RunVok;
using e2e::TempDir;

constexpr int kTimedOut = 124;

struct InputCase {
    const char* name;
    const char* input;
    int exitCode;
};

// The saver window appears under the cursor at the centre (320, 240), which latches it.
const InputCase kEndings[] = {
    {"no input keeps it running", "", kTimedOut},
    {"2 right 1 down keeps it running", "1.0 move 322 241\n", kTimedOut},
    {"2 right 2 down ends it", "1.0 move 322 242\n", 0},
    {"4 left ends it", "1.0 move 316 240\n", 0},
    {"three 1-pixel steps keep it running",
     "1.0 move 321 240\n1.1 move 322 240\n1.2 move 323 240\n", kTimedOut},
    {"the fourth 1-pixel step ends it",
     "1.0 move 321 240\n1.1 move 322 240\n1.2 move 323 240\n1.3 move 324 240\n", 0},
    {"jitter around the latch keeps it running",
     "1.0 move 322 240\n1.1 move 318 240\n1.2 move 320 242\n1.3 move 320 238\n", kTimedOut},
    {"a letter key ends it", "1.0 key A\n", 0},
    {"Escape ends it", "1.0 key Escape\n", 0},
    {"F1 is an ordinary key here", "1.0 key F1\n", 0},
    {"Alt+F4 ends it as a system key", "1.0 key Alt+F4\n", 0},
    {"a left click ends it", "1.0 click 320 240 left\n", 0},
    {"a right click ends it", "1.0 click 320 240 right\n", 0},
    {"a middle click ends it", "1.0 click 320 240 middle\n", 0},
    {"a key while loading ends it", "0.05 key Space\n", 0},
};

TEST(SaverRun, EndsOnTheRightInputWithExitCode0) {
    for (const InputCase& c : kEndings) {
        TempDir dir;
        dir.Write("input.txt", c.input);
        const auto result = RunVok(dir, {"--seconds", "3", "--input", dir.File("input.txt"), "/s"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.errors;
    }
}

TEST(SaverRun, SwitchesPickTheModeWhateverTheLetterCase) {
    for (const char* line : {"/s", "/S", "-s", "-S", "s", "S"}) {
        TempDir dir;
        const auto result = RunVok(dir, {"--seconds", "1", line});
        EXPECT_EQ(result.exitCode, kTimedOut) << line << "\n" << result.errors;
    }
}

TEST(SaverRun, ASecondHeadlessCopyRunsItsCourseBesideTheFirst) {
    TempDir dir;
    // Each virtual screen is its own machine: a copy on another one is no previous instance.
    const auto first = e2e::StartVok(dir, {"--realtime", "--seconds", "60", "/s"}, "first.txt");
    const auto second = RunVok(dir, {"--seconds", "60", "/s"});
    EXPECT_EQ(second.exitCode, kTimedOut) << second.errors;
    EXPECT_TRUE(first->Running()) << "the first copy ended too";
    first->Signal(SIGTERM);
    EXPECT_EQ(first->WaitForExit(), 0) << dir.Read("first.txt");
}

// Counts the pixels where two screens differ.
int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

bool AllBlack(const std::vector<std::uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; });
}

TEST(SaverRun, AWholeCycleCutsEveryCellAndStartsAgainFromTheDesktop) {
    // 240 x 160: three columns and two rows cover the whole screen.
    TempDir dir;
    const auto result = RunVok(
        dir, {"--size", "240x160", "--seconds", "240", "--record", dir.File("cycle.gif"), "/s"});
    ASSERT_EQ(result.exitCode, kTimedOut) << result.errors;
    const vok::test::Gif gif = vok::test::ReadGif(dir.File("cycle.gif"));
    const auto& frames = gif.frames;
    ASSERT_EQ(gif.width, 240);
    ASSERT_EQ(gif.height, 160);
    ASSERT_GT(frames.size(), 100u);

    // The first frames show the captured desktop with the blade on it.
    const auto& desktop = frames[5].canvas.pixels;
    EXPECT_FALSE(AllBlack(desktop));

    // Every cell falls: a frame comes whose whole screen is black.
    std::size_t black = 0;
    for (std::size_t i = 5; i < frames.size(); ++i) {
        if (AllBlack(frames[i].canvas.pixels)) {
            black = i;
            break;
        }
    }
    ASSERT_NE(black, 0u) << "the screen never turned wholly black";

    // Soon after, the next cycle starts from the desktop as captured (only the blade and the
    // first cut differ).
    ASSERT_LT(black + 3, frames.size());
    const auto& restarted = frames[black + 2].canvas.pixels;
    EXPECT_LT(Differences(restarted, desktop), 2 * 40 * 40) << "frame " << black + 2;
}

// Also at any speed: --seconds and the files are on the sped-up clock, and the speed only paces
// --realtime (20 s of it in 2 s here).
TEST(SaverRun, TheSameCommandLineGivesIdenticalFiles) {
    const std::vector<std::string> speeds[] = {
        {}, {}, {"--speed", "3"}, {"--speed", "10", "--realtime"}};
    std::vector<std::unique_ptr<TempDir>> dirs;
    for (const auto& speed : speeds) {
        const TempDir& dir = *dirs.emplace_back(std::make_unique<TempDir>());
        std::vector<std::string> args = speed;
        args.insert(args.end(), {"--seconds", "20", "--record", dir.File("run.gif"), "--audio",
                                 dir.File("run.wav"), "--screenshot", dir.File("end.png"), "/s"});
        const auto result = RunVok(dir, args);
        ASSERT_EQ(result.exitCode, kTimedOut) << ::testing::PrintToString(speed) << result.errors;
    }
    for (const char* file : {"run.gif", "run.wav", "end.png"}) {
        const std::string first = dirs[0]->Read(file);
        EXPECT_GT(first.size(), 100u) << file;
        for (std::size_t i = 1; i < dirs.size(); ++i) {
            EXPECT_EQ(first, dirs[i]->Read(file)) << file << ::testing::PrintToString(speeds[i]);
        }
    }
}

std::vector<int> ClipStarts(const TempDir& dir, const char* size, const char* seconds,
                            const char* soundSetting) {
    std::string ini = "[ScreenSaver.Vok]\r\n";
    if (soundSetting != nullptr) ini += std::string("Sound=") + soundSetting + "\r\n";
    dir.Write("control.ini", ini);
    const auto result =
        RunVok(dir, {"--size", size, "--seconds", seconds, "--audio", dir.File("sound.wav"), "/s"});
    EXPECT_EQ(result.exitCode, kTimedOut) << result.errors;
    return vok::test::SoundOnsets(vok::test::ReadWav(dir.File("sound.wav")), 100);
}

TEST(SaverRun, ClipsStart400MillisecondsApartWhileTheBladeCuts) {
    TempDir dir;
    const auto starts = ClipStarts(dir, "640x480", "12", "1");
    ASSERT_GT(starts.size(), 20u);
    // Along an edge a clip starts every 400 ms; a jump to another edge restarts the blade's
    // stroke, which can stretch one pause, but never shortens one (no request is dropped).
    int regular = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const int gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 385) << "clip " << i;
        EXPECT_LE(gap, 815) << "clip " << i;
        regular += gap >= 385 && gap <= 415;
    }
    EXPECT_GE(regular * 4, static_cast<int>(starts.size() - 1) * 3);
}

TEST(SaverRun, SoundLevelsFullLimitedAndNone) {
    // On 160 x 80 the first cycle (two cells) ends well within the run.
    TempDir full;
    const auto fullStarts = ClipStarts(full, "160x80", "150", "1");
    TempDir limited;
    const auto limitedStarts = ClipStarts(limited, "160x80", "150", "2");
    TempDir none;
    EXPECT_TRUE(ClipStarts(none, "160x80", "150", "3").empty());

    // Limited plays the first cycle exactly as full does, and then falls silent.
    ASSERT_FALSE(limitedStarts.empty());
    ASSERT_GT(fullStarts.size(), limitedStarts.size());
    EXPECT_TRUE(std::equal(limitedStarts.begin(), limitedStarts.end(), fullStarts.begin()));
    // The setting itself is left as it was.
    EXPECT_NE(limited.Read("control.ini").find("Sound=2"), std::string::npos);

    // Out-of-range and missing levels play like full sound.
    for (const char* level : {"0", "7", static_cast<const char*>(nullptr)}) {
        TempDir other;
        EXPECT_EQ(ClipStarts(other, "160x80", "150", level), fullStarts)
            << (level ? level : "missing");
    }
}

}  // namespace

namespace {

TEST(SaverRun, TheProgramFileCarriesItsModuleDescription) {
    vok::test::ChildSpec spec;
    spec.args = {VOK_BINARY, "--module-description"};
    vok::test::ChildProcess vok(spec);
    EXPECT_EQ(vok.WaitForExit(), 0);
    EXPECT_EQ(vok.Output(), "SCRNSAVE : Vok\n");
}

}  // namespace
