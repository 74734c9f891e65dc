// MoveTo and LineTo with one-pixel pens. As on the platform, a line leaves out its last point,
// so lines joined end to start draw every point once.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

// The caller must already have clipped the point, as nothing here checks it against the surface.
// Below 32 bits per pixel a non-zero value sets the bit and zero clears it.
void PutPixel(Surface& s, int x, int y, std::uint32_t pixel) {
    if (s.bitsPerPixel == 32) {
        s.Row32(y)[x] = pixel;
    } else {
        SetBit(Row8(s, y), x, pixel != 0);
    }
}

// Horizontal and vertical lines are one-pixel rectangles.
RECT StraightLine(POINT from, POINT to) {
    if (from.y == to.y) {
        // Going left or up, both ends shift by one to keep the start and drop the end: from x = 5
        // to x = 2 gives 3..6, which covers 5, 4 and 3.
        return from.x < to.x ? RECT{from.x, from.y, to.x, from.y + 1}
                             : RECT{to.x + 1, from.y, from.x + 1, from.y + 1};
    }
    return from.y < to.y ? RECT{from.x, from.y, from.x + 1, to.y}
                         : RECT{from.x, to.y + 1, from.x + 1, from.y + 1};
}

// Bresenham's walk in logical coordinates, with the origin added per pixel for the clip test. From
// (0,0) to (3,1), err starts at 2 and the points drawn are (0,0), (1,0) and (2,1).
void DiagonalLine(Target& t, POINT from, POINT to, std::uint32_t pixel) {
    const Region& clip = EffectiveClip(*t.dc);
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    // Inverted at first, so that the first pixel drawn sets all four sides.
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    while (x != to.x || y != to.y) {
        const int px = x + t.origin.x;
        const int py = y + t.origin.y;
        if (clip.Contains(px, py)) {
            PutPixel(*t.surface, px, py, pixel);
            box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px + 1),
                   std::max(box.bottom, py + 1)};
        }
        // Both tests use the error from before either step, so one pass can move diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    Touched(t, box);
}

}  // namespace
}  // namespace vok::gdi

// Needs a live DC but no surface. The old position comes back with x in the low word and y in the
// high word, each cut to 16 bits.
DWORD MoveTo(HDC dc, int x, int y) {
    vok::gdi::Dc* d = vok::gdi::FindDc(dc);
    if (!d) return 0;
    const POINT previous = d->state.position;
    d->state.position = POINT{x, y};
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC dc, int x, int y) {
    vok::gdi::Target t;
    if (!vok::gdi::GetTarget(dc, &t)) return FALSE;
    const POINT from = t.dc->state.position;
    const POINT to{x, y};
    // The position moves even when the pen draws nothing, so the next line starts in the right
    // place.
    t.dc->state.position = to;
    const vok::gdi::Object* pen = vok::gdi::FindObject(t.dc->state.pen, vok::gdi::ObjectKind::Pen);
    if (!pen || pen->null || (from.x == to.x && from.y == to.y)) return TRUE;
    const std::uint32_t pixel = vok::gdi::TargetPixel(t, pen->colour);
    if (from.x == to.x || from.y == to.y) {
        // FillClipped takes logical coordinates, so the origin is not added here.
        vok::gdi::FillClipped(t, vok::gdi::StraightLine(from, to), pixel);
    } else {
        vok::gdi::DiagonalLine(t, from, to, pixel);
    }
    return TRUE;
}
