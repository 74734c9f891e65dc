// The line renderer: a line's glyphs are gathered into one 1-bit mask over the visible part of
// their ink, then painted with a single GDI call, so clipping costs nothing per glyph.
#include <algorithm>
#include <climits>

#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/win16_gdi.h"

namespace vok::text {
namespace {

// A rectangle with exclusive right and bottom edges. It starts inside out, so it counts as empty
// and the first Add sets all four edges.
struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;

    bool Empty() const { return left >= right || top >= bottom; }
    void Add(int l, int t, int r, int b) {
        // Empty boxes, such as a glyph without ink, must not stretch the union.
        if (l >= r || t >= b) return;
        left = std::min(left, l), top = std::min(top, t);
        right = std::max(right, r), bottom = std::max(bottom, b);
    }
    // Clipping to a rectangle that does not overlap leaves the edges crossed, which Empty reports.
    void Clip(const RECT& r) {
        left = std::max(left, r.left), top = std::max(top, r.top);
        right = std::min(right, r.right), bottom = std::min(bottom, r.bottom);
    }
};

// Pen positions far beyond any surface are held there, so that caller-given advances cannot
// overflow the arithmetic below.
constexpr long long kFarAway = 1 << 28;

// Where each character's cell starts, and where the last one ends.
std::vector<int> PenPositions(const FontTable& font, const LineRequest& line) {
    // One entry more than there are characters, so pen[i + 1] exists for the last one. The count
    // must not be negative; DrawLine checks that first.
    std::vector<int> pen(static_cast<std::size_t>(line.count) + 1);
    long long x = std::clamp<long long>(line.x, -kFarAway, kFarAway);
    pen[0] = static_cast<int>(x);
    for (int i = 0; i < line.count; ++i) {
        const int advance =
            line.dx ? line.dx[i] : GlyphOf(font, static_cast<unsigned char>(line.text[i])).advance;
        // The sum is made in 64 bits and held at each step, which leaves room in an int for the
        // glyph offsets added later.
        x = std::clamp<long long>(x + advance, -kFarAway, kFarAway);
        pen[i + 1] = static_cast<int>(x);
    }
    return pen;
}

bool IsUnderlined(const LineRequest& line, int i) {
    return line.underlined &&
           std::find(line.underlined->begin(), line.underlined->end(), i) != line.underlined->end();
}

// The underline of a mnemonic: the row below the baseline, across the character's advance.
RECT UnderlineOf(const FontTable& font, const std::vector<int>& pen, int y, int i) {
    // The row is kept inside the cell: an ascent of 12 in a height of 16 gives row 13, but an
    // ascent of 15 gives the last row, 15.
    const int row = y + std::min(font.ascent + 1, font.height - 1);
    // A negative advance puts the character's end left of its start, hence the ordering of the
    // two.
    return RECT{std::min(pen[i], pen[i + 1]), row, std::max(pen[i], pen[i + 1]), row + 1};
}

// A bitmap of one bit per pixel over `area`, in the DC's coordinates. Rows are padded to whole
// bytes, so a width of 10 takes 2, and the leftmost pixel is the highest bit.
class Mask {
  public:
    // The area must not be empty, or the size computed for the buffer would be meaningless.
    // `stride_` has to stay declared before `bits_`, whose size depends on it.
    explicit Mask(const Box& area)
        : area_(area),
          stride_((area.right - area.left + 7) / 8),
          bits_(static_cast<std::size_t>(stride_) * (area.bottom - area.top), 0) {}

    void Set(int x, int y) {
        // This test does the clipping: ink outside the area is dropped here instead of being
        // written outside the buffer.
        if (x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom) return;
        const int col = x - area_.left;
        // Column 10 is byte 1, bit 0x20. Bits are only ever added, so overlapping glyphs merge.
        bits_[static_cast<std::size_t>((y - area_.top) * stride_ + col / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (col % 8));
    }

    void AddGlyph(const FontTable& font, const Glyph& glyph, int penX, int cellTop) {
        const int stride = (glyph.width + 7) / 8;
        const std::uint8_t* rows = font.bits + glyph.offset;
        for (int gy = 0; gy < glyph.height; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                if ((rows[gy * stride + gx / 8] >> (7 - gx % 8)) & 1) {
                    Set(penX + glyph.left + gx, cellTop + glyph.top + gy);
                }
            }
        }
    }

    void AddRect(const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) Set(x, y);
        }
    }

    bool Paint(HDC dc, COLORREF colour) const {
        return gdi::DrawMask1(dc, area_.left, area_.top, area_.right - area_.left,
                              area_.bottom - area_.top, bits_.data(), stride_, colour);
    }

  private:
    Box area_;
    int stride_;
    std::vector<std::uint8_t> bits_;
};

// Ink may reach outside the character's advance, so the box is built from glyph boxes, not pen
// positions. Underlines have to be included too, since the mask drops whatever lies outside this
// box.
Box InkBox(const FontTable& font, const LineRequest& line, const std::vector<int>& pen) {
    Box ink;
    for (int i = 0; i < line.count; ++i) {
        const Glyph& g = GlyphOf(font, static_cast<unsigned char>(line.text[i]));
        ink.Add(pen[i] + g.left, line.y + g.top, pen[i] + g.left + g.width,
                line.y + g.top + g.height);
        if (IsUnderlined(line, i)) {
            const RECT u = UnderlineOf(font, pen, line.y, i);
            ink.Add(u.left, u.top, u.right, u.bottom);
        }
    }
    return ink;
}

bool FillClipped(HDC dc, RECT rect, const RECT* clip, COLORREF colour) {
    if (clip) {
        rect.left = std::max(rect.left, clip->left), rect.top = std::max(rect.top, clip->top);
        rect.right = std::min(rect.right, clip->right);
        rect.bottom = std::min(rect.bottom, clip->bottom);
    }
    // Nothing left to fill counts as success, so drawing goes on.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return true;
    return gdi::FillSolid(dc, rect, colour);
}

}  // namespace

bool DrawLine(HDC dc, const LineRequest& line) {
    if (GetBkMode(dc) == 0) return false;  // no such DC
    if (line.count < 0 || (line.count > 0 && !line.text)) return false;
    const FontTable& font = Font(gdi::SelectedFontId(dc));
    // The opaque rectangle is filled whole, without regard to `clip`, and before any early success
    // return, so a call with no characters still fills it.
    if (line.opaque && !FillClipped(dc, *line.opaque, nullptr, line.backgroundColour)) return false;
    // Unlike x, y is not clamped; this check keeps the additions to it below from overflowing.
    if (line.y > kFarAway || line.y < -kFarAway) return true;  // nowhere near a surface
    const std::vector<int> pen = PenPositions(font, line);
    if (line.cellBackground && line.count > 0) {
        // Negative advances can move the pen backwards, so the cells' extent is the smallest and
        // largest position, not the first and last.
        const auto [first, last] = std::minmax_element(pen.begin(), pen.end());
        const RECT cells{*first, line.y, *last, line.y + font.height};
        if (!FillClipped(dc, cells, line.clip, line.backgroundColour)) return false;
    }
    Box ink = InkBox(font, line, pen);
    if (line.clip) ink.Clip(*line.clip);
    RECT visible;
    // This also bounds the mask's memory when wide advances spread the line far beyond the
    // surface. On ERROR `visible` is not used.
    if (GetClipBox(dc, &visible) != ERROR) ink.Clip(visible);  // the mask covers what can show
    // Text of blanks alone ends here as a success. The test must come before the mask is built,
    // which needs a real area.
    if (ink.Empty()) return true;
    Mask mask(ink);
    for (int i = 0; i < line.count; ++i) {
        mask.AddGlyph(font, GlyphOf(font, static_cast<unsigned char>(line.text[i])), pen[i],
                      line.y);
        if (IsUnderlined(line, i)) mask.AddRect(UnderlineOf(font, pen, line.y, i));
    }
    return mask.Paint(dc, line.textColour);
}

}  // namespace vok::text
