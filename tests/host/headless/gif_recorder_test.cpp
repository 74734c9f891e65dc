/*
 * Records GIF files from a headless host at chosen virtual times, then decodes them and checks
 * frames, delays, boxes and pixels. Recording holds the host together with its own copy of the
 * screen: At moves the clock, Paint changes the copy and presents the changed part, and Finish
 * completes the file and reads it back. Times must not go backwards, and Finish comes last. The
 * clock counts milliseconds while GIF delays count hundredths of a second, which is where most of
 * the expected numbers come from. The palette is also tested by itself, without a host.
 */
#include "host/headless/gif_recorder.h"

#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "tests/support/media_files.h"
#include "tests/support/scratch_folder.h"

namespace vok::headless {
namespace {

// Recorded frames are compared with these without any tolerance, so the palette has to hold them
// exactly.
constexpr std::uint32_t kTeal = 0x008080;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;

// Shows screens on a headless host at given virtual times and records them.
class Recording {
  public:
    // The copy starts out teal, but the host's screen is black until something is presented. Tests
    // that compare whole frames therefore paint the full screen first.
    explicit Recording(int keepOneIn = 1, int w = 32, int h = 16)
        : screen_(test::Filled(w, h, kTeal)) {
        HeadlessConfig config;
        config.width = w;
        config.height = h;
        config.desktop = test::Filled(w, h, kTeal);
        host_ = std::make_unique<HeadlessHost>(std::move(config));
        path_ = folder_.File("run.gif");
        std::string error;
        // EXPECT rather than ASSERT, as a constructor cannot use the fatal form.
        EXPECT_TRUE(host_->RecordTo(path_, keepOneIn, &error)) << error;
    }

    void At(std::uint32_t time) {
        host::Event e;
        // No input is scripted, so the wait runs to its deadline and the event stays unused. A
        // time before the present one would leave the clock where it is and fail the check below.
        host_->WaitEvent(time, &e);
        ASSERT_EQ(host_->Now(), time);
    }
    // Paints a rectangle of the screen and presents it.
    void Paint(vok::host::Rect r, std::uint32_t colour) {
        // Right and bottom are exclusive. The rectangle must lie within the screen, as nothing is
        // clipped here.
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) screen_.pixels[y * screen_.width + x] = colour;
        }
        host_->Present(screen_.pixels.data(), screen_.width, &r, 1);
    }
    test::Gif Finish(std::uint32_t end) {
        // The last frame has no successor, so the clock must first reach the end for that frame to
        // get its delay.
        At(end);
        std::string error;
        EXPECT_TRUE(host_->FinishOutputs(&error)) << error;
        return test::ReadGif(path_);
    }
    const host::Picture& Screen() const { return screen_; }
    std::string Bytes() const { return test::ReadFile(path_); }

  private:
    // Members are destroyed in reverse order, so the host goes before the folder that holds its
    // file.
    test::ScratchFolder folder_;
    std::string path_;
    host::Picture screen_;
    std::unique_ptr<HeadlessHost> host_;
};

std::vector<int> Delays(const test::Gif& gif) {
    std::vector<int> delays;
    for (const auto& f : gif.frames) delays.push_back(f.delay);
    return delays;
}

TEST(GifRecording, FramesHoldTheChangedBoxWithTheirTrueDelays) {
    Recording r;
    r.Paint({0, 0, 32, 16}, kTeal);  // the first frame: the whole screen
    r.At(1234);
    r.Paint({3, 4, 5, 6}, kRed);
    r.Paint({10, 2, 11, 3}, kBlack);  // same moment: one frame with both changes
    // A copy, because Screen() refers to the picture that the next Paint changes.
    const host::Picture afterSecond = r.Screen();
    r.At(1500);
    r.Paint({20, 10, 21, 11}, kRed);
    const test::Gif gif = r.Finish(2000);

    EXPECT_EQ(gif.width, 32);
    EXPECT_EQ(gif.height, 16);
    EXPECT_TRUE(gif.loops);
    ASSERT_EQ(gif.frames.size(), 3u);
    // The moments 0, 1234, 1500 and 2000 ms become 0, 123, 150 and 200 hundredths; the delays are
    // the differences.
    EXPECT_THAT(Delays(gif), ::testing::ElementsAre(123, 27, 50));  // hundredths to the next
    // Each frame stays on the canvas, which a frame holding only the changed box relies on.
    for (const auto& f : gif.frames) EXPECT_EQ(f.disposal, DISPOSE_DO_NOT);
    // The second box is the smallest one around both paints of 1234 ms: {3, 4, 5, 6} and {10, 2,
    // 11, 3} give {3, 2, 11, 6}.
    const vok::host::Rect boxes[] = {{0, 0, 32, 16}, {3, 2, 11, 6}, {20, 10, 21, 11}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gif.frames[i].box.left, boxes[i].left) << i;
        EXPECT_EQ(gif.frames[i].box.top, boxes[i].top) << i;
        EXPECT_EQ(gif.frames[i].box.right, boxes[i].right) << i;
        EXPECT_EQ(gif.frames[i].box.bottom, boxes[i].bottom) << i;
    }
    EXPECT_EQ(gif.frames[0].canvas.pixels, test::Filled(32, 16, kTeal).pixels);
    EXPECT_EQ(gif.frames[1].canvas.pixels, afterSecond.pixels);
    EXPECT_EQ(gif.frames[2].canvas.pixels, r.Screen().pixels);
}

// Each delay has to come from times counted from the start. Cutting every 3.3 down to 3 would give
// 30 * 3 = 90 hundredths in place of 99.
TEST(GifRecording, RoundingOfDelaysDoesNotDrift) {
    Recording r;
    std::uint32_t t = 0;
    for (int i = 0; i < 30; ++i, t += 33) {  // 33 ms a frame: 3.3 hundredths each
        r.At(t);
        r.Paint({i, 0, i + 1, 1}, kRed);
    }
    const test::Gif gif = r.Finish(t);
    ASSERT_EQ(gif.frames.size(), 30u);
    int total = 0;
    for (int d : Delays(gif)) {
        EXPECT_TRUE(d == 3 || d == 4) << d;
        total += d;
    }
    EXPECT_EQ(total, 99);  // 990 ms
}

TEST(GifRecording, PresentsThatChangeNothingAddNoFrame) {
    Recording r;
    r.Paint({0, 0, 32, 16}, kTeal);
    r.At(100);
    r.Paint({1, 1, 2, 2}, kTeal);  // drawn, but the same colour
    r.At(200);
    r.Paint({1, 1, 2, 2}, kRed);
    const test::Gif gif = r.Finish(300);
    // The present at 100 ms leaves the first frame standing, so it lasts the full 200 ms.
    EXPECT_THAT(Delays(gif), ::testing::ElementsAre(20, 10));
}

TEST(GifRecording, TimeLapseKeepsOneFrameInNAndPlaysNTimesFaster) {
    Recording r(3);
    for (int i = 0; i < 7; ++i) {
        r.At(std::uint32_t(i) * 100);
        if (i == 0) r.Paint({0, 0, 32, 16}, kTeal);
        r.Paint({i, 0, i + 1, 1}, kRed);
    }
    const test::Gif gif = r.Finish(1000);
    // Frames 0, 3 and 6 are kept; each stays for the three shown in its place, a third as long
    // (the run's 0, 30, 60 and 100 hundredths play at 0, 10, 20 and 33).
    EXPECT_THAT(Delays(gif), ::testing::ElementsAre(10, 10, 13));
    ASSERT_EQ(gif.frames.size(), 3u);
    // Columns 1, 2 and 3 were painted since frame 0, so the box must include the changes of the
    // two dropped frames.
    EXPECT_EQ(gif.frames[1].box.left, 1);  // what changed since the kept frame before
    EXPECT_EQ(gif.frames[1].box.right, 4);
    EXPECT_EQ(gif.frames[2].canvas.pixels, r.Screen().pixels);
}

TEST(GifRecording, VeryLongStillsAreSplitToFitTheDelayField) {
    Recording r;
    r.Paint({0, 0, 32, 16}, kTeal);
    r.At(700000);  // 70000 hundredths, more than 16 bits hold
    r.Paint({0, 0, 1, 1}, kRed);
    const test::Gif gif = r.Finish(700100);
    // 65535 is the most the field holds, and 70000 - 65535 = 4465 goes into a second frame that
    // shows the same picture.
    EXPECT_THAT(Delays(gif), ::testing::ElementsAre(65535, 4465, 10));
    EXPECT_EQ(gif.frames[1].canvas.pixels, test::Filled(32, 16, kTeal).pixels);
}

TEST(GifRecording, ARunThatShowsNothingStillGivesOneFrame) {
    Recording r;
    const test::Gif gif = r.Finish(500);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].delay, 50);
    // Black and not the desktop's teal, since nothing was ever presented.
    EXPECT_EQ(gif.frames[0].canvas.pixels, test::Filled(32, 16, kBlack).pixels);
}

TEST(GifRecording, TheSameRunGivesTheSameBytes) {
    // Every call builds a new host and folder, so no state is carried from one run to the next.
    auto run = [] {
        Recording r(1, 40, 30);
        for (int i = 0; i < 20; ++i) {
            r.At(std::uint32_t(i) * 70);
            r.Paint({i, i, i + 5, i + 3}, std::uint32_t(i * 0x0A0B0C));
        }
        r.Finish(2000);
        return r.Bytes();
    };
    const auto first = run();
    // Two empty files would be equal as well.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, run());
}

TEST(GifPalette, HoldsTheDesktopsColoursAndMapsToTheNearest) {
    host::Picture desktop = test::Filled(16, 16, kTeal);
    // Makes 200 different colours, 8 reds by 25 green and blue pairs. With the teal of the
    // remaining pixels that is 201, which fits a GIF palette of 256.
    for (int i = 0; i < 200; ++i) desktop.pixels[i] = 0x100000u * (i % 8) + 0x0407u * (i / 8);
    GifPalette palette(desktop);
    for (std::uint32_t c : desktop.pixels) {
        EXPECT_EQ(palette.Colours()[palette.Nearest(c)], c);  // few colours: each kept exactly
    }
    EXPECT_EQ(palette.Colours()[palette.Nearest(0x010101)], 0x000000u);
    // The desktop has no white pixel, so the palette must supply white itself.
    EXPECT_EQ(palette.Colours()[palette.Nearest(0xFEFEFE)], 0xFFFFFFu);

    // A picture of many colours: the nearest entry stays close.
    host::Picture photo = test::Filled(256, 64, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x)
            photo.pixels[y * 256 + x] = (x << 16) | ((y * 4) << 8) | (255 - x);
    }
    GifPalette many(photo);
    int worst = 0;
    for (std::uint32_t c : photo.pixels) {
        const std::uint32_t m = many.Colours()[many.Nearest(c)];
        // Compares blue, green and red in turn; the largest difference in a single channel counts,
        // not the sum. The photo has 256 * 64 = 16384 colours, so most of them must share an
        // entry.
        for (int s = 0; s < 24; s += 8) {
            worst = std::max(worst, std::abs(int((c >> s) & 0xFF) - int((m >> s) & 0xFF)));
        }
    }
    EXPECT_LE(worst, 24);
}

}  // namespace
}  // namespace vok::headless
