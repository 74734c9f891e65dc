// Making and releasing the off-screen surfaces, with every creation failing in turn, and the
// whole-area copies of capture and restore.
#include "tests/engine/engine_fixture.h"

namespace {

using namespace engine;
using enginetest::LiveObjects;

// Which handles exist after CreateSurfaces.
struct Made {
    // Existing and the braces in kCreateCases fill these by position, so a new or moved member
    // must change in all three places.
    bool compose, sprite, background, composeBitmap, backgroundBitmap, snapshot;
    friend bool operator==(const Made&, const Made&) = default;
};
// Prints one digit per handle in member order, such as {110111} when the background DC is missing.
std::ostream& operator<<(std::ostream& out, const Made& m) {
    return out << "{" << m.compose << m.sprite << m.background << m.composeBitmap
               << m.backgroundBitmap << m.snapshot << "}";
}
Made Existing() {
    return {static_cast<bool>(ComposeDC),        static_cast<bool>(SpriteDC),
            static_cast<bool>(BackgroundDC),     static_cast<bool>(ComposeBitmap),
            static_cast<bool>(BackgroundBitmap), static_cast<bool>(SnapshotBitmap)};
}
// Adds the bools as 0 or 1, giving the number of GDI objects the case should leave alive.
int Count(const Made& m) {
    return m.compose + m.sprite + m.background + m.composeBitmap + m.backgroundBitmap + m.snapshot;
}

struct CreateCase {
    const char* what;
    int withBackground, withSnapshot;
    const char* failCall;  // null: nothing fails
    int nth;
    // 1 when the compose DC, the sprite DC or the compose bitmap could not be made, else 0.
    // Creation goes on after a failure either way, so made lists the remaining surfaces too.
    int result;
    Made made;
};

// DCs are made compose, sprite, background; bitmaps compose, background, snapshot.
const CreateCase kCreateCases[] = {
    {"everything", 1, 1, nullptr, 0, 0, {1, 1, 1, 1, 1, 1}},
    {"neither background nor snapshot", 0, 0, nullptr, 0, 0, {1, 1, 0, 1, 0, 0}},
    {"no compose DC", 1, 1, "CreateCompatibleDC", 1, 1, {0, 1, 1, 1, 1, 1}},
    {"no sprite DC", 1, 1, "CreateCompatibleDC", 2, 1, {1, 0, 1, 1, 1, 1}},
    {"no background DC", 1, 1, "CreateCompatibleDC", 3, 0, {1, 1, 0, 1, 1, 1}},
    {"no compose bitmap", 1, 1, "CreateCompatibleBitmap", 1, 1, {1, 1, 1, 0, 1, 1}},
    {"no background bitmap", 1, 1, "CreateCompatibleBitmap", 2, 0, {1, 1, 0, 1, 0, 1}},
    {"no snapshot", 1, 1, "CreateCompatibleBitmap", 3, 0, {1, 1, 1, 1, 1, 0}},
};

class SurfacesTest : public enginetest::EngineTest {
  protected:
    // Whether a pixel set through dc lands in bitmap, i.e. dc holds bitmap.
    static bool Holds(HDC dc, HBITMAP bitmap) {
        // Overwrites pixel (3, 2), so use it after comparing contents. A COLORREF has red in its
        // low byte and PixelOf puts red on top, but RGB takes its parts in order, so the value
        // reads back as 0x123456.
        SetPixel(dc, 3, 2, RGB(0x12, 0x34, 0x56));
        return enginetest::PixelOf(enginetest::SurfaceOf(bitmap), 3, 2) == 0x123456;
    }
    static vok::gdi::PixelBytes BitsOf(HBITMAP bitmap) {
        return enginetest::SurfaceOf(bitmap).bits;
    }
};

TEST_F(SurfacesTest, MakesWhatItCanReportsTheEssentialOnesAndReleasesExactlyWhatWasMade) {
    for (const CreateCase& c : kCreateCases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so a leak is charged to the case that caused it.
        const LiveObjects before = LiveObjects::Now();
        if (c.failCall) vok::faults::FailNth(c.failCall, c.nth);
        EXPECT_EQ(CreateSurfaces(screen, c.withBackground, c.withSnapshot, 0), c.result);
        // Disarmed before the checks, so that a fault that was not reached cannot strike later
        // calls.
        vok::faults::Clear();
        EXPECT_EQ(Existing(), c.made);
        // A background DC without its bitmap is released at once.
        EXPECT_EQ(LiveObjects::Now().Gdi() - before.Gdi(), Count(c.made));
        for (HBITMAP b : {ComposeBitmap, BackgroundBitmap, SnapshotBitmap}) {
            if (b) {
                // A bitmap made to match a new memory DC would have 1 bit here, so this also shows
                // which DC the surfaces were matched to.
                EXPECT_EQ(enginetest::BitsPerPixel(b), 32) << "the display's format";
            }
        }
        if (ComposeDC && ComposeBitmap) {
            EXPECT_TRUE(Holds(ComposeDC, ComposeBitmap));
        }
        // No test of BackgroundBitmap is needed: a background DC must not exist without its
        // bitmap.
        if (BackgroundDC) {
            EXPECT_TRUE(Holds(BackgroundDC, BackgroundBitmap));
        }

        // Called after failed creations as well, so it has to cope with any handle being null.
        DestroySurfaces();
        EXPECT_EQ(LiveObjects::Now(), before);
    }
}

TEST_F(SurfacesTest, RestoreShowsTheDesktopAsCapturedWhateverTheBackgroundHeld) {
    ASSERT_EQ(CreateSurfaces(screen, 1, 1, 0), 0);
    enginetest::PaintScreenPattern(1);
    // A copy of the pixels, since the screen is painted over further down.
    const vok::gdi::PixelBytes desktop = vok::gdi::Screen().bits;
    CopyScreenToBackground(screen);
    CopyScreenToSnapshot(screen);
    EXPECT_EQ(BitsOf(BackgroundBitmap), desktop);
    EXPECT_EQ(BitsOf(SnapshotBitmap), desktop);
    // SpriteDC gave the snapshot back: it can be lent again.
    const HGDIOBJ own = SelectObject(SpriteDC, SnapshotBitmap);
    // Selection fails with null while another DC holds the bitmap, and a bitmap already in
    // SpriteDC would be returned as its own previous object.
    EXPECT_TRUE(own);
    SelectObject(SpriteDC, own);

    const RECT cut{10, 10, 200, 90};
    // Spoils the background, and the next line the screen, so the desktop can come back from the
    // snapshot alone.
    FillRect(BackgroundDC, &cut, HBRUSH{GetStockObject(BLACK_BRUSH)});
    enginetest::PaintScreenPattern(2);
    CopySnapshotToBackground();
    CopyBackgroundToScreen(screen);
    EXPECT_EQ(vok::gdi::Screen().bits, desktop);
    EXPECT_EQ(BitsOf(BackgroundBitmap), desktop);
    EXPECT_TRUE(Holds(ComposeDC, ComposeBitmap)) << "ComposeDC holds its bitmap again";
    DestroySurfaces();
}

TEST_F(SurfacesTest, WithoutASnapshotRestoreShowsTheBackgroundUnchanged) {
    enginetest::PaintScreenPattern(3);
    const vok::gdi::PixelBytes desktop = vok::gdi::Screen().bits;

    // The third bitmap is the snapshot. Its loss is tolerated, so CreateSurfaces must still return
    // 0.
    vok::faults::FailNth("CreateCompatibleBitmap", 3);
    ASSERT_EQ(CreateSurfaces(screen, 1, 1, 0), 0);
    ASSERT_FALSE(SnapshotBitmap);
    CopyScreenToBackground(screen);
    // Called with no snapshot to copy into; it must leave the background just captured as it is.
    CopyScreenToSnapshot(screen);
    // Changes the screen, so the final comparison can succeed only if the pixels came from the
    // background.
    enginetest::PaintScreenPattern(4);
    // Without a snapshot this must do nothing, or the captured desktop would be lost from its last
    // copy.
    CopySnapshotToBackground();
    EXPECT_EQ(BitsOf(BackgroundBitmap), desktop);
    CopyBackgroundToScreen(screen);
    EXPECT_EQ(vok::gdi::Screen().bits, desktop);
    DestroySurfaces();
}

}  // namespace
