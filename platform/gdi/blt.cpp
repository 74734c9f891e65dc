// BitBlt and PatBlt: the clipped destination is walked rectangle by rectangle and row by row;
// each source row is first brought into the destination's form (the platform's rules for
// copies between monochrome and colour), then combined by the raster operation.
#include <cstring>
#include <vector>

#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rop.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

// How source pixels become destination pixels.
struct SourceForm {
    const Surface* surface = nullptr;
    int dx = 0;  // source surface x = destination surface x + dx
    int dy = 0;
    std::uint32_t zeroBit = 0;     // mono to colour: what 0 bits become (target text colour)
    std::uint32_t oneBit = 0;      // ... and 1 bits (target background colour)
    std::uint32_t background = 0;  // colour to mono: the source's background pixel
    bool toMono = false;
};

// Reads n source pixels for destination pixels starting at (x, y), converted.
void FetchSpan(const SourceForm& f, int x, int y, int n, std::uint32_t* out) {
    const Surface& s = *f.surface;
    const int sx = x + f.dx;
    const int sy = y + f.dy;
    if (s.bitsPerPixel == 32) {
        const std::uint32_t* row = s.Row32(sy) + sx;
        if (!f.toMono) {
            std::memcpy(out, row, sizeof *out * static_cast<std::size_t>(n));
            return;
        }
        for (int i = 0; i < n; ++i)
            out[i] = (row[i] & kWhitePixel) == f.background ? kWhitePixel : 0;
        return;
    }
    const std::uint8_t* row = Row8(s, sy);
    for (int i = 0; i < n; ++i) out[i] = GetBit(row, sx + i) ? f.oneBit : f.zeroBit;
}

std::vector<std::uint32_t>& Scratch(int which, int n) {
    static std::vector<std::uint32_t> buffers[3];
    std::vector<std::uint32_t>& b = buffers[which];
    if (static_cast<int>(b.size()) < n) b.resize(static_cast<std::size_t>(n));
    return b;
}

void BlitRect(Surface& target, const RECT& r, unsigned index, std::uint32_t pattern,
              const SourceForm* source) {
    const int n = r.right - r.left;
    std::uint32_t* s = source ? Scratch(0, n).data() : nullptr;
    for (int y = r.top; y < r.bottom; ++y) {
        if (source) FetchSpan(*source, r.left, y, n, s);
        if (target.bitsPerPixel == 32) {
            RopSpan(index, pattern, s, target.Row32(y) + r.left, n);
            continue;
        }
        std::uint32_t* d = Scratch(1, n).data();
        std::uint8_t* row = Row8(target, y);
        for (int i = 0; i < n; ++i) d[i] = GetBit(row, r.left + i) ? kWhitePixel : 0;
        RopSpan(index, pattern, s, d, n);
        for (int i = 0; i < n; ++i) SetBit(row, r.left + i, (d[i] & 1) != 0);
    }
}

// A copy of the part of a surface that a blit reads, for blits within one surface: the
// rectangles are then free to be done in any order.
Surface CopyOut(const Surface& s, const RECT& r) {
    Surface copy;
    MakeSurface(&copy, r.right - r.left, r.bottom - r.top, s.bitsPerPixel);
    for (int y = r.top; y < r.bottom; ++y) {
        if (s.bitsPerPixel == 32) {
            std::memcpy(copy.Row32(y - r.top), s.Row32(y) + r.left,
                        sizeof(std::uint32_t) * static_cast<std::size_t>(copy.width));
        } else {
            for (int x = r.left; x < r.right; ++x)
                SetBit(Row8(copy, y - r.top), x - r.left, GetBit(Row8(s, y), x));
        }
    }
    return copy;
}

BOOL Blit(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    Target t;
    if (!GetTarget(target, &t) || width < 0 || height < 0) return FALSE;
    const unsigned index = RopIndex(rop);
    std::uint32_t pattern = 0;
    if (RopUsesPattern(index)) {
        const Object* brush = FindObject(t.dc->state.brush, ObjectKind::Brush);
        if (!brush || brush->null) return TRUE;  // the null brush paints nothing
        pattern = TargetPixel(t, brush->colour);
    }
    RECT dest = OffsetRect(RECT{x, y, x + width, y + height}, t.origin.x, t.origin.y);
    SourceForm form;
    if (RopUsesSource(index)) {
        Dc* sd = FindDc(source);
        Surface* ss = sd ? DcSurface(*sd) : nullptr;
        if (!ss) return FALSE;
        const POINT so = DcOrigin(*sd);
        form.surface = ss;
        form.dx = sx + so.x - dest.left;
        form.dy = sy + so.y - dest.top;
        form.toMono = t.surface->bitsPerPixel == 1 && ss->bitsPerPixel == 32;
        form.background = ColourToPixel(sd->state.bkColour);
        if (t.surface->bitsPerPixel == 32) {
            form.zeroBit = ColourToPixel(t.dc->state.textColour);
            form.oneBit = ColourToPixel(t.dc->state.bkColour);
        } else {
            form.oneBit = kWhitePixel;  // monochrome to monochrome: bits as they are
        }
        // Outside the source bitmap there is nothing to read: the destination stays.
        dest = IntersectRects(dest, OffsetRect(SurfaceBounds(*ss), -form.dx, -form.dy));
    }
    const Region area = EffectiveClip(*t.dc).IntersectRect(dest);
    if (area.Empty()) return TRUE;
    Surface copy;
    if (form.surface == t.surface) {
        const RECT read = OffsetRect(area.Bounds(), form.dx, form.dy);
        copy = CopyOut(*form.surface, read);
        form.surface = &copy;
        form.dx -= read.left;
        form.dy -= read.top;
    }
    for (const RECT& r : area.Rects()) {
        BlitRect(*t.surface, r, index, pattern, form.surface ? &form : nullptr);
    }
    Touched(t, area);
    return TRUE;
}

}  // namespace
}  // namespace vok::gdi

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy,
            DWORD rop) {
    return vok::gdi::Blit(target, x, y, width, height, source, sx, sy, rop);
}

BOOL PatBlt(HDC target, int x, int y, int width, int height, DWORD rop) {
    if (vok::gdi::RopUsesSource(vok::gdi::RopIndex(rop))) return FALSE;
    return vok::gdi::Blit(target, x, y, width, height, HDC{}, 0, 0, rop);
}
