// BitBlt and PatBlt: the clipped destination is walked rectangle by rectangle and row by row.
// A colour source on a colour target is combined where it lies; other sources are first brought
// into the destination's form (the platform's rules for copies between monochrome and colour),
// then combined by the raster operation.
#include <cstring>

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

// Source pixels are brought into the destination's form in chunks of this many pixels, on the
// stack: only copies that change the form need them, and no row is allocated.
constexpr int kChunk = 256;

// For each byte value, the masks its eight bits (most significant first) select pixels by.
struct BitMasks {
    std::uint32_t of[256][8];
};
constexpr BitMasks MakeBitMasks() {
    BitMasks m{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned k = 0; k < 8; ++k) m.of[byte][k] = (byte >> (7 - k)) & 1 ? ~0u : 0u;
    return m;
}
constexpr BitMasks kBitMasks = MakeBitMasks();

// n pixels of a monochrome row from bit x on: 0 bits become `zero`, 1 bits `one`. Whole bytes
// go eight pixels at a time through the byte's masks, which the compiler does in vector code.
void ExpandBits(const std::uint8_t* row, int x, int n, std::uint32_t zero, std::uint32_t one,
                std::uint32_t* out) {
    const std::uint32_t diff = zero ^ one;
    int i = 0;
    for (; i < n && ((x + i) & 7); ++i) out[i] = GetBit(row, x + i) ? one : zero;
    for (; i + 8 <= n; i += 8) {
        const std::uint32_t* mask = kBitMasks.of[row[(x + i) >> 3]];
        for (int k = 0; k < 8; ++k) out[i + k] = zero ^ (diff & mask[k]);
    }
    for (; i < n; ++i) out[i] = GetBit(row, x + i) ? one : zero;
}

// Reads n (at most kChunk) source pixels for destination pixels starting at (x, y), converted.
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
    ExpandBits(Row8(s, sy), sx, n, f.zeroBit, f.oneBit, out);
}

// Rows of one rectangle, from its first row's address on, a stride at a time.
template <class F>
void EachRow(std::uint8_t* first, std::ptrdiff_t stride, const std::uint8_t* from,
             std::ptrdiff_t fromStride, int rows, F&& f) {
    for (int i = 0; i < rows; ++i, first += stride, from += fromStride) f(first, from);
}

// SRCCOPY from another colour surface: one memcpy a row. Short rows (a speck, a narrow band of
// the frame region) are copied by a loop of the compiler's, with the next row's source fetched
// ahead, since memcpy's own dispatch would cost as much as the copy.
void CopyRect32(Surface& target, const RECT& r, const Surface& from, int dx, int dy) {
    const int n = r.right - r.left;
    const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(n);
    std::uint8_t* d = reinterpret_cast<std::uint8_t*>(target.Row32(r.top) + r.left);
    const std::uint8_t* s =
        reinterpret_cast<const std::uint8_t*>(from.Row32(r.top + dy) + r.left + dx);
    const std::ptrdiff_t ds = target.stride;
    const std::ptrdiff_t ss = from.stride;
    const int rows = r.bottom - r.top;
    if (n <= 8) {
        EachRow(d, ds, s, ss, rows, [n, ss](std::uint8_t* dr, const std::uint8_t* sr) {
            __builtin_prefetch(sr + ss);
            auto* dp = reinterpret_cast<std::uint32_t*>(dr);
            const auto* sp = reinterpret_cast<const std::uint32_t*>(sr);
            for (int i = 0; i < n; ++i) dp[i] = sp[i];
        });
        return;
    }
    EachRow(d, ds, s, ss, rows,
            [bytes](std::uint8_t* dr, const std::uint8_t* sr) { std::memcpy(dr, sr, bytes); });
}

// SRCCOPY from another colour surface to a colour one: a memcpy a row.
bool PlainColourCopy(const Surface& target, unsigned index, const SourceForm* source) {
    return source && source->surface && index == RopIndex(SRCCOPY) && source->surface != &target &&
           source->surface->bitsPerPixel == 32 && target.bitsPerPixel == 32;
}

// A colour target: colour sources are read where they lie (SRCCOPY from another surface is a
// memcpy a row, within one surface a memmove), monochrome ones are expanded a chunk at a time.
void BlitRect32(Surface& target, const RECT& r, unsigned index, std::uint32_t pattern,
                const SourceForm* source, bool bottomUp) {
    const int n = r.right - r.left;
    if (PlainColourCopy(target, index, source)) {
        CopyRect32(target, r, *source->surface, source->dx, source->dy);
        return;
    }
    if (!source && (index == RopIndex(BLACKNESS) || index == RopIndex(WHITENESS) ||
                    index == RopIndex(PATCOPY))) {
        FillPixels(target, r,
                   index == RopIndex(BLACKNESS)   ? 0u
                   : index == RopIndex(WHITENESS) ? kWhitePixel
                                                  : pattern & kWhitePixel);
        return;
    }
    for (int i = 0; i < r.bottom - r.top; ++i) {
        const int y = bottomUp ? r.bottom - 1 - i : r.top + i;
        std::uint32_t* d = target.Row32(y) + r.left;
        if (!source) {
            RopSpan(index, pattern, nullptr, d, n);
        } else if (source->surface->bitsPerPixel == 32) {
            RopSpan(index, pattern, source->surface->Row32(y + source->dy) + r.left + source->dx, d,
                    n);
        } else {
            std::uint32_t s[kChunk];
            for (int x = 0; x < n; x += kChunk) {
                const int k = n - x < kChunk ? n - x : kChunk;
                FetchSpan(*source, r.left + x, y, k, s);
                RopSpan(index, pattern, s, d + x, k);
            }
        }
    }
}

// A monochrome target: its bits are worked on as pixels of 0 and white, a chunk at a time.
void BlitRect1(Surface& target, const RECT& r, unsigned index, std::uint32_t pattern,
               const SourceForm* source) {
    std::uint32_t s[kChunk];
    std::uint32_t d[kChunk];
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* row = Row8(target, y);
        for (int x0 = r.left; x0 < r.right; x0 += kChunk) {
            const int k = r.right - x0 < kChunk ? r.right - x0 : kChunk;
            if (source) FetchSpan(*source, x0, y, k, s);
            ExpandBits(row, x0, k, 0, kWhitePixel, d);
            RopSpan(index, pattern, source ? s : nullptr, d, k);
            for (int i = 0; i < k; ++i) SetBit(row, x0 + i, (d[i] & 1) != 0);
        }
    }
}

// A copy of the part of a surface that a blit reads, for blits within one surface whose order
// of rows cannot keep the source unread until it is used.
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
        if (ss == &Screen()) NoteScreenRead();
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
    auto draw = [&](const SourceForm* from, bool bottomUp) {
        return [&, from, bottomUp](const RECT& r) {
            if (t.surface->bitsPerPixel == 32) {
                BlitRect32(*t.surface, r, index, pattern, from, bottomUp);
            } else {
                BlitRect1(*t.surface, r, index, pattern, from);
            }
        };
    };
    if (form.surface != t.surface) {
        // The clip's parts within the rectangle, straight from its bands. A plain copy between
        // colour surfaces (the frame's passes, over many small parts) goes to its rows directly.
        if (PlainColourCopy(*t.surface, index, &form)) {
            DrawClipped(t, dest, [&](const RECT& r) {
                CopyRect32(*t.surface, r, *form.surface, form.dx, form.dy);
            });
            return TRUE;
        }
        DrawClipped(t, dest, draw(form.surface ? &form : nullptr, false));
        return TRUE;
    }
    // Within one surface the source may be written before it is read. One colour rectangle
    // is safe row by row when the rows go away from the source (a row's own overlap is a
    // memmove for SRCCOPY); anything else reads from a copy.
    const Region area = EffectiveClip(*t.dc).IntersectRect(dest);
    if (area.Empty()) return TRUE;
    Surface copy;
    bool bottomUp = false;
    const RECT read = OffsetRect(area.Bounds(), form.dx, form.dy);
    const bool overlaps = !RectEmpty(IntersectRects(read, area.Bounds()));
    const bool rowSafe = t.surface->bitsPerPixel == 32 && area.Rects().size() == 1 &&
                         (form.dy != 0 || form.dx >= 0 || index == RopIndex(SRCCOPY));
    if (overlaps && rowSafe) {
        bottomUp = form.dy < 0;
    } else if (overlaps) {
        copy = CopyOut(*form.surface, read);
        form.surface = &copy;
        form.dx -= read.left;
        form.dy -= read.top;
    }
    const auto each = draw(&form, bottomUp);
    for (const RECT& r : area.Rects()) each(r);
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
