/*
 * Makes, copies between and releases the client-sized GDI surfaces. SetClientSize must come before
 * CreateSurfaces, because the bitmaps take their size from it and whole-area copies use it too.
 * Desktop pixels go from the screen to the background directly, or by way of the snapshot, which
 * has no DC of its own and borrows SpriteDC or ComposeDC for each copy. A zero handle marks an
 * optional surface as absent, and copies that need it then do nothing.
 */
#include "engine/surfaces.h"

namespace engine {

std::int16_t ClientWidth = 0;
std::int16_t ClientHeight = 0;

HDC ComposeDC;
HDC SpriteDC;
HDC BackgroundDC;
HBITMAP ComposeBitmap;
HBITMAP BackgroundBitmap;
HBITMAP SnapshotBitmap;
HGDIOBJ SavedComposeBitmap;
HGDIOBJ SavedBackgroundBitmap;

// Bitmaps already made keep their old size.
void SetClientSize(std::int16_t width, std::int16_t height) {
    ClientWidth = width;
    ClientHeight = height;
}

namespace {

void CopyWholeArea(HDC target, HDC source) {
    BitBlt(target, 0, 0, ClientWidth, ClientHeight, source, 0, 0, SRCCOPY);
}

}  // namespace

int CreateSurfaces(HDC screenDC, int withBackground, int withSnapshot, int /*paletteMode*/) {
    // Whatever is not made below stays 0, which DestroySurfaces and the copies test. Old handles
    // are overwritten unreleased, so a second call needs DestroySurfaces first.
    ComposeDC = SpriteDC = BackgroundDC = HDC{};
    ComposeBitmap = BackgroundBitmap = SnapshotBitmap = HBITMAP{};
    SavedComposeBitmap = SavedBackgroundBitmap = HGDIOBJ{};

    ComposeDC = CreateCompatibleDC(screenDC);
    SpriteDC = CreateCompatibleDC(screenDC);
    if (withBackground) BackgroundDC = CreateCompatibleDC(screenDC);

    // Compatible with the screen DC, so all three have the display's format.
    ComposeBitmap = CreateCompatibleBitmap(screenDC, ClientWidth, ClientHeight);
    if (withBackground) {
        BackgroundBitmap = CreateCompatibleBitmap(screenDC, ClientWidth, ClientHeight);
        // The copies test BackgroundDC, not its bitmap, so the DC must not outlive a failed
        // bitmap.
        if (!BackgroundBitmap && BackgroundDC) {
            DeleteDC(BackgroundDC);
            BackgroundDC = HDC{};
        }
    }
    if (withSnapshot) SnapshotBitmap = CreateCompatibleBitmap(screenDC, ClientWidth, ClientHeight);

    if (ComposeDC && ComposeBitmap) SavedComposeBitmap = SelectObject(ComposeDC, ComposeBitmap);
    if (BackgroundDC && BackgroundBitmap) {
        SavedBackgroundBitmap = SelectObject(BackgroundDC, BackgroundBitmap);
    }
    // No palette: this system never runs in a palette mode, so nothing is made for one.

    return !ComposeDC || !SpriteDC || !ComposeBitmap ? 1 : 0;
}

void DestroySurfaces() {
    // GDI does not delete a bitmap while a DC holds it, so the original objects go back in first.
    if (SavedComposeBitmap) SelectObject(ComposeDC, SavedComposeBitmap);
    if (SavedBackgroundBitmap) SelectObject(BackgroundDC, SavedBackgroundBitmap);

    if (ComposeBitmap) DeleteObject(ComposeBitmap);
    if (BackgroundBitmap) DeleteObject(BackgroundBitmap);
    if (SnapshotBitmap) DeleteObject(SnapshotBitmap);

    if (ComposeDC) DeleteDC(ComposeDC);
    if (SpriteDC) DeleteDC(SpriteDC);
    if (BackgroundDC) DeleteDC(BackgroundDC);

    // Released handles must not be used again.
    ComposeDC = SpriteDC = BackgroundDC = HDC{};
    ComposeBitmap = BackgroundBitmap = SnapshotBitmap = HBITMAP{};
    SavedComposeBitmap = SavedBackgroundBitmap = HGDIOBJ{};
}

void CopyScreenToBackground(HDC screenDC) {
    if (BackgroundDC) CopyWholeArea(BackgroundDC, screenDC);
}

void CopyScreenToSnapshot(HDC screenDC) {
    if (!SnapshotBitmap) return;
    const HGDIOBJ held = SelectObject(SpriteDC, SnapshotBitmap);
    if (!held) return;  // not lent: copying would fill whatever SpriteDC holds
    CopyWholeArea(SpriteDC, screenDC);
    // A bitmap can be in only one DC at a time; CopySnapshotToBackground later selects this one
    // into ComposeDC.
    SelectObject(SpriteDC, held);
}

void CopySnapshotToBackground() {
    if (!SnapshotBitmap || !BackgroundDC) return;
    const HGDIOBJ held = SelectObject(ComposeDC, SnapshotBitmap);
    if (!held) return;  // not lent: the copy would show the frame instead of the snapshot
    CopyWholeArea(BackgroundDC, ComposeDC);
    // Puts the composed frame back, its pixels untouched by the loan.
    SelectObject(ComposeDC, held);
}

void CopyBackgroundToScreen(HDC screenDC) {
    if (BackgroundDC) CopyWholeArea(screenDC, BackgroundDC);
}

}  // namespace engine
