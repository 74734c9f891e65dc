// The platform's text calls: output, extents, metrics and font creation.
#include <algorithm>

#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/win16_gdi.h"

namespace {

using vok::text::FontTable;

bool IsDC(HDC dc) {
    // GetBkMode gives 0 for a handle that is no DC, and the text calls use that as their validity
    // test.
    return GetBkMode(dc) != 0;
}

// Points for a CreateFont height, at the platform's 96 dots per inch.
int PointsOf(int height) {
    // FindFont takes 0 points as small, so a sans-serif face with no height given gets the dialog
    // font.
    if (height == 0) return 0;  // the face's usual size
    // A positive height is a cell; the em is the cell less its internal leading, about a sixth.
    const int em = height < 0 ? -height : height - height / 6;
    // Adding 48, half the divisor, rounds to the nearest point. A height of -11 gives 8 points,
    // and so does a cell of 13, whose em is 11; -13 gives 10, which FindFont answers with the
    // system font.
    return (em * 72 + 48) / 96;
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
    if (vok::faults::ShouldFail("ExtTextOut")) return FALSE;
    vok::text::LineRequest line;
    line.x = x;
    line.y = y;
    line.text = text;
    // A count too large for an int turns negative here, and DrawLine refuses it.
    line.count = count;
    line.dx = dx;
    // One rectangle serves both options: with both set it is filled and also clips the text, and
    // with neither it is ignored.
    line.opaque = (options & ETO_OPAQUE) ? rect : nullptr;
    line.clip = (options & ETO_CLIPPED) ? rect : nullptr;
    line.cellBackground = GetBkMode(dc) == OPAQUE;
    line.textColour = GetTextColor(dc);
    line.backgroundColour = GetBkColor(dc);
    return vok::text::DrawLine(dc, line) ? TRUE : FALSE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    if (vok::faults::ShouldFail("TextOut")) return FALSE;
    vok::text::LineRequest line;
    line.x = x;
    line.y = y;
    line.text = text;
    // A negative count makes the call fail; it does not mean text up to its terminating zero, as
    // it does in the layout functions.
    line.count = count;
    line.cellBackground = GetBkMode(dc) == OPAQUE;
    line.textColour = GetTextColor(dc);
    line.backgroundColour = GetBkColor(dc);
    return vok::text::DrawLine(dc, line) ? TRUE : FALSE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    if (vok::faults::ShouldFail("GetTextExtent")) return 0;
    if (!IsDC(dc) || (count > 0 && !text)) return 0;
    // The count is raised to 0 because MeasureText would read a negative one as zero-terminated
    // text. Empty text therefore returns width 0 with the font's height, not a plain 0.
    const SIZE size =
        vok::text::MeasureText(vok::gdi::SelectedFontId(dc), text, std::max(count, 0));
    // The width goes in the low word and the height in the high word. A width of 70000 is held at
    // 65535; cut to a word it would read 4464.
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(std::min(size.cx, 0xFFFF)), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    if (vok::faults::ShouldFail("GetTextMetrics")) return FALSE;
    if (!IsDC(dc) || !metrics) return FALSE;
    // The same lookup as in DrawLine and GetTextExtent, so the metrics describe the font that is
    // drawn and measured.
    const FontTable& font = vok::text::Font(vok::gdi::SelectedFontId(dc));
    metrics->tmHeight = font.height;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmInternalLeading = font.internalLeading;
    metrics->tmExternalLeading = font.externalLeading;
    metrics->tmAveCharWidth = font.aveCharWidth;
    metrics->tmMaxCharWidth = font.maxCharWidth;
    metrics->tmWeight = font.weight;
    return TRUE;
}

HFONT CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                 BYTE /*italic*/, BYTE /*underline*/, BYTE /*strikeOut*/, BYTE /*charSet*/,
                 BYTE /*outputPrecision*/, BYTE /*clipPrecision*/, BYTE /*quality*/,
                 BYTE /*pitchAndFamily*/, LPCSTR face) {
    if (vok::faults::ShouldFail("CreateFont")) return HFONT{};
    // Only height, weight and face have an effect. Weight matters just for small sans-serif faces:
    // "Arial" at -11 and FW_BOLD gives the bold dialog font, while at -13 it gives the system font
    // at either weight.
    return vok::gdi::NewFont(vok::text::FindFont(face, PointsOf(height), weight >= FW_SEMIBOLD));
}
