#include "host/headless/headless_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/common/png_file.h"
#include "tests/support/media_files.h"
#include "tests/support/scratch_folder.h"

namespace vok::headless {
namespace {

using Type = host::Event::Type;
// A wait without a deadline. When no input is left the run ends, and the clock does not jump to
// this value.
constexpr std::uint32_t kForever = 0xFFFFFFFF;

// Builds one step of the script. The position decides how x and y are used: AtCursor ignores them
// and takes the cursor's place on delivery, and MoveUnlessThere drops the move if the cursor is
// already at that point.
ScriptedEvent At(std::uint32_t time, Type type, int x = 0, int y = 0,
                 ScriptedEvent::Position position = ScriptedEvent::Position::AsGiven) {
    ScriptedEvent s;
    s.time = time;
    s.event.type = type;
    s.event.x = x;
    s.event.y = y;
    s.position = position;
    return s;
}

// The small screen keeps pixel loops short and has its centre at (32, 24). Tests change single
// fields before they move the result into a host.
HeadlessConfig Config(std::vector<ScriptedEvent> input = {}) {
    HeadlessConfig config;
    config.width = 64;
    config.height = 48;
    config.input = std::move(input);
    return config;
}

TEST(HeadlessClock, JumpsToTheDeadlineOrTheNextInput) {
    HeadlessHost host(Config({At(2500, Type::MouseMove, 1, 2), At(2500, Type::MouseMove, 3, 4)}));
    host::Event e;
    EXPECT_EQ(host.Now(), 0u);
    // The first input is due at 2500, so a poll at time 0 finds nothing and must not move the
    // clock.
    EXPECT_FALSE(host.PollEvent(&e));
    // Deadlines are points in time, not durations, which is why 50 is already past once the clock
    // shows 100.
    EXPECT_FALSE(host.WaitEvent(100, &e));  // a timer due first
    EXPECT_EQ(host.Now(), 100u);
    EXPECT_FALSE(host.WaitEvent(50, &e));  // a deadline already past: no waiting, no going back
    EXPECT_EQ(host.Now(), 100u);
    ASSERT_TRUE(host.WaitEvent(10000, &e));  // the input comes first
    EXPECT_EQ(host.Now(), 2500u);
    EXPECT_EQ(e.type, Type::MouseMove);
    EXPECT_EQ(e.x, 1);
    ASSERT_TRUE(host.PollEvent(&e));  // the second event of that time is waiting already
    EXPECT_EQ(e.x, 3);
    EXPECT_FALSE(host.PollEvent(&e));
    EXPECT_EQ(host.Now(), 2500u);
}

TEST(HeadlessClock, ClickPressesWhereScriptedAndReleasesWhereTheCursorIs) {
    using P = ScriptedEvent::Position;
    HeadlessHost host(Config({
        At(10, Type::MouseMove, 32, 24, P::MoveUnlessThere),  // already at the centre
        At(10, Type::ButtonDown, 32, 24),
        At(10, Type::ButtonUp, 0, 0, P::AtCursor),
        At(20, Type::MouseMove, 5, 6, P::MoveUnlessThere),
        At(20, Type::ButtonDown, 5, 6),
    }));
    host::Event e;
    // The scripted move to the centre is dropped, as the cursor starts there, so the press is the
    // first event to arrive.
    ASSERT_TRUE(host.WaitEvent(kForever, &e));
    EXPECT_EQ(e.type, Type::ButtonDown);
    // Done between press and release to show that AtCursor is worked out on delivery: the release
    // comes at (33, 23), not at the place of the press.
    host.WarpCursor(33, 23);  // the program nudges the cursor
    ASSERT_TRUE(host.PollEvent(&e));
    EXPECT_EQ(e.type, Type::ButtonUp);
    EXPECT_EQ(e.x, 33);
    EXPECT_EQ(e.y, 23);
    ASSERT_TRUE(host.WaitEvent(kForever, &e));
    EXPECT_EQ(e.type, Type::MouseMove);  // elsewhere this time, so the cursor moves first
    EXPECT_EQ(e.x, 5);
    ASSERT_TRUE(host.PollEvent(&e));
    EXPECT_EQ(e.type, Type::ButtonDown);
    EXPECT_EQ(host.Cursor().x, 5);
    EXPECT_EQ(host.Cursor().y, 6);
}

TEST(HeadlessClock, TheRunEndsAtTheEndTimeBeforeInputOfThatTime) {
    HeadlessConfig config = Config({At(1000, Type::MouseMove, 1, 1)});
    config.endTime = 1000;
    HeadlessHost host(std::move(config));
    // Keeps the reason together with the clock as the callback sees it, which shows that the time
    // is already 1000 when the callback runs.
    std::vector<std::pair<RunEnd, std::uint32_t>> ends;
    host.OnRunEnd([&](RunEnd why) { ends.push_back({why, host.Now()}); });
    host::Event e;
    EXPECT_FALSE(host.WaitEvent(400, &e));
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(host.Ended());
    // The deadline of 5000 lies beyond the end time, so the wait stops at 1000. The input due at
    // that same moment loses to the end.
    ASSERT_TRUE(host.WaitEvent(5000, &e));  // the end, as the quit message for the program
    EXPECT_EQ(e.type, Type::Quit);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, RunEnd::TimeLimit);
    EXPECT_EQ(ends[0].second, 1000u);
    EXPECT_EQ(host.Ended(), RunEnd::TimeLimit);
    // Ended: every wait ends a loop of the program's, and the clock stays.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(host.WaitEvent(5000, &e));
        EXPECT_EQ(e.type, Type::Quit);
    }
    EXPECT_FALSE(host.PollEvent(&e));  // the input of the end time never comes
    EXPECT_EQ(host.Now(), 1000u);
    // Three waits returned Quit, but the callback ran once.
    EXPECT_EQ(ends.size(), 1u);
}

TEST(HeadlessClock, WaitingForeverWithNothingScriptedEndsTheRun) {
    HeadlessHost host(Config({At(300, Type::MouseMove, 1, 1)}));
    std::vector<RunEnd> ends;
    host.OnRunEnd([&](RunEnd why) { ends.push_back(why); });
    host::Event e;
    EXPECT_TRUE(host.WaitEvent(kForever, &e));
    EXPECT_TRUE(ends.empty());
    ASSERT_TRUE(host.WaitEvent(kForever, &e));
    EXPECT_EQ(e.type, Type::Quit);
    EXPECT_THAT(ends, ::testing::ElementsAre(RunEnd::NothingToWaitFor));
    EXPECT_EQ(host.Ended(), RunEnd::NothingToWaitFor);
    // The clock stays at the last input's time.
    EXPECT_EQ(host.Now(), 300u);
}

// What the program draws after the run's end (its windows closing) reaches no file: they show
// the screen and the sound as they were when the run ended.
TEST(HeadlessClock, TheFilesAreWrittenAtTheEndOfTheRunAndShowItsLastPicture) {
    test::ScratchFolder folder;
    HeadlessConfig config = Config();
    config.endTime = 500;
    HeadlessHost host(std::move(config));
    std::string error;
    ASSERT_TRUE(host.RecordTo(folder.File("run.gif"), 1, &error)) << error;
    ASSERT_TRUE(host.AudioTo(folder.File("run.wav"), &error)) << error;
    host.ScreenshotTo(folder.File("run.png"));
    // Two of the recording palette's colours, so the frames keep them exactly.
    const auto running = test::Filled(64, 48, 0x008080), closing = test::Filled(64, 48, 0xFFFFFF);
    const vok::host::Rect whole{0, 0, 64, 48};
    host.Present(running.pixels.data(), 64, &whole, 1);
    host::Event e;
    // With an end time set, even a wait without a deadline stops there, at 500 ms.
    ASSERT_TRUE(host.WaitEvent(kForever, &e));
    ASSERT_EQ(e.type, Type::Quit);
    // Read before FinishOutputs is called, so the files must have been completed by the end of the
    // run itself.
    const std::string png = folder.Read("run.png"), gif = folder.Read("run.gif");
    EXPECT_FALSE(png.empty());
    EXPECT_FALSE(gif.empty());

    // Draws a different picture after the end; if it got through, the comparisons below would find
    // changed bytes or white pixels.
    host.Present(closing.pixels.data(), 64, &whole, 1);
    host.WaitEvent(kForever, &e);
    ASSERT_TRUE(host.FinishOutputs(&error)) << error;  // what the end wrote, written once
    EXPECT_EQ(folder.Read("run.png"), png);
    EXPECT_EQ(folder.Read("run.gif"), gif);
    const auto recording = test::ReadGif(folder.File("run.gif"));
    ASSERT_FALSE(recording.frames.empty());
    EXPECT_EQ(recording.frames.back().canvas.pixels, running.pixels);
    host::Picture shot;
    ASSERT_TRUE(common::ReadPng(folder.File("run.png"), &shot, &error)) << error;
    EXPECT_EQ(shot.pixels, running.pixels);
    // 500 ms at 11025 samples a second are 5512.5, rounded down to 5512. The file has its full
    // length although no sound source is set.
    EXPECT_EQ(test::ReadWav(folder.File("run.wav")).samples.size(), 500u * 11025 / 1000);
}

TEST(HeadlessClock, ACloseRequestIsDeliveredOnce) {
    // The host is given only a pointer to the flag, so the flag is declared first and outlives the
    // host.
    std::atomic<bool> close{false};
    HeadlessConfig config = Config();
    config.closeRequested = &close;
    HeadlessHost host(std::move(config));
    host::Event e;
    EXPECT_FALSE(host.WaitEvent(10, &e));
    close = true;
    ASSERT_TRUE(host.WaitEvent(20, &e));
    EXPECT_EQ(e.type, Type::Close);
    // The test never sets the flag back, yet the second wait runs to its deadline without another
    // Close.
    EXPECT_FALSE(host.WaitEvent(30, &e));
    EXPECT_EQ(host.Now(), 30u);
}

// With a speed the virtual clock runs that many times faster than the wall clock.
TEST(HeadlessClock, RealTimePacesTheVirtualClockToTheWallClock) {
    using std::chrono::milliseconds;
    const struct {
        int speed;
        std::uint32_t until;
        milliseconds atLeast, below;
    } cases[] = {{1, 120, milliseconds(120), milliseconds(60000)},
                 {10, 2000, milliseconds(200), milliseconds(2000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        HeadlessConfig config = Config();
        config.realtime = true;
        config.speed = c.speed;
        const auto start = std::chrono::steady_clock::now();  // the host's wall clock starts after
        HeadlessHost host(std::move(config));
        host::Event e;
        EXPECT_FALSE(host.WaitEvent(c.until, &e));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
        EXPECT_EQ(host.Now(), c.until);
    }
}

// The host keeps no copy of the screen: the files are made from the one it was given, read
// only within the presented rectangles, which may run off the screen.
TEST(HeadlessScreen, TheRecordingReadsThePresentedScreenWithinTheScreen) {
    test::ScratchFolder folder;
    HeadlessHost host(Config());
    std::string error;
    ASSERT_TRUE(host.RecordTo(folder.File("run.gif"), 1, &error)) << error;
    host.ScreenshotTo(folder.File("run.png"));
    auto screen = test::Filled(64, 48, 0x008080);
    const vok::host::Rect whole{0, 0, 64, 48};
    host.Present(screen.pixels.data(), 64, &whole, 1);
    host::Event e;
    host.WaitEvent(100, &e);
    for (int y = 40; y < 48; ++y) {
        for (int x = 60; x < 64; ++x) screen.pixels[y * 64 + x] = 0xFFFFFF;
    }
    screen.pixels[3 * 64 + 2] = 0xFFFFFF;
    const vok::host::Rect rects[] = {{2, 3, 5, 4}, {60, 40, 70, 50}};
    host.Present(screen.pixels.data(), 64, rects, 2);
    host.WaitEvent(200, &e);
    ASSERT_TRUE(host.FinishOutputs(&error)) << error;

    const auto recording = test::ReadGif(folder.File("run.gif"));
    ASSERT_EQ(recording.frames.size(), 2u);
    const auto& box = recording.frames[1].box;
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}),
              (std::vector<int>{2, 3, 64, 48}));
    EXPECT_EQ(recording.frames[1].canvas.pixels, screen.pixels);
    host::Picture shot;
    ASSERT_TRUE(common::ReadPng(folder.File("run.png"), &shot, &error)) << error;
    EXPECT_EQ(shot.pixels, screen.pixels);
}

TEST(HeadlessScreen, DesktopIsTheGivenPictureFittedOrTheBuiltInOne) {
    HeadlessConfig given = Config();
    given.desktop = test::Filled(32, 24, 0xABCDEF);
    HeadlessHost withPicture(std::move(given));
    host::Picture p;
    ASSERT_TRUE(withPicture.DesktopPicture(&p));
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 48);
    EXPECT_EQ(p.pixels, test::Filled(64, 48, 0xABCDEF).pixels);
    // Handed over, not copied: the host keeps none of it.
    EXPECT_FALSE(withPicture.DesktopPicture(&p));

    HeadlessHost builtIn(Config());
    for (int ask = 0; ask < 2; ++ask) {  // drawn whenever asked for
        ASSERT_TRUE(builtIn.DesktopPicture(&p));
        EXPECT_EQ(p.width, 64);
        EXPECT_EQ(p.height, 48);
        EXPECT_EQ(p.pixels[63], 0x008080u);  // the top right corner shows the teal background
    }
}

// A sound device whose samples count up, so the file shows whether any were lost or doubled.
std::int16_t nextSample = 0;
// The counter runs on from call to call, so the samples are consecutive however the host divides
// its requests.
void CountingSource(std::int16_t* out, int frames, int rate) {
    ASSERT_EQ(rate, 11025);
    for (int i = 0; i < frames; ++i) out[i] = nextSample++;
}

TEST(HeadlessSound, TheSoundFileFollowsTheVirtualClock) {
    test::ScratchFolder folder;
    const std::string path = folder.File("run.wav");
    HeadlessConfig config = Config();
    config.audioSource = CountingSource;
    // Sample i of the file is expected to hold i, so the count must start from zero.
    nextSample = 0;
    HeadlessHost host(std::move(config));
    std::string error;
    ASSERT_TRUE(host.AudioTo(path, &error)) << error;
    host::Event e;
    // Each step is worth 3671.325 samples. Dropping the fraction every time would leave the file 3
    // samples short after the last wait, 33072 in place of 33075.
    for (std::uint32_t t = 333; t <= 3000; t += 333) host.WaitEvent(t, &e);  // uneven steps
    host.WaitEvent(3000, &e);
    ASSERT_TRUE(host.FinishOutputs(&error)) << error;

    const test::Wav wav = test::ReadWav(path);
    EXPECT_EQ(wav.riff, "RIFF");
    EXPECT_EQ(wav.wave, "WAVE");
    EXPECT_EQ(wav.fmt, "fmt ");
    EXPECT_EQ(wav.data, "data");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 11025u);
    EXPECT_EQ(wav.byteRate, 22050u);
    EXPECT_EQ(wav.blockAlign, 2);
    ASSERT_EQ(wav.samples.size(), 3u * 11025);  // three seconds exactly
    EXPECT_EQ(wav.dataSize, wav.samples.size() * 2);
    // The RIFF size leaves out the first 8 bytes of the file, so of the 44 header bytes 36 are
    // counted.
    EXPECT_EQ(wav.riffSize, wav.dataSize + 36);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        // The cast wraps as the counter does: 33075 samples go past 32767, and sample 32768 is
        // -32768 on both sides.
        ASSERT_EQ(wav.samples[i], static_cast<std::int16_t>(i)) << i;
    }
}

TEST(HeadlessSound, OutputFilesThatCannotBeMadeAreReported) {
    HeadlessHost host(Config());
    std::string error;
    // The failure is reported when the file is asked for, not at the end of the run, and the
    // message is the path followed by the system's own text.
    EXPECT_FALSE(host.AudioTo("/nonexistent-folder/a.wav", &error));
    EXPECT_EQ(error, "/nonexistent-folder/a.wav: No such file or directory");
    EXPECT_FALSE(host.RecordTo("/nonexistent-folder/a.gif", 1, &error));
    EXPECT_EQ(error, "/nonexistent-folder/a.gif: No such file or directory");
}

}  // namespace
}  // namespace vok::headless
