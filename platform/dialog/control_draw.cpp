// Drawing shared by the controls and the frames: solid lines, the 3-D push button, the dotted
// focus rectangle, icons and text laid out in a rectangle.
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/internal.h"
#include "platform/gdi_internal.h"
#include "platform/kernel/icons.h"
#include "platform/text/internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {

// Solid rectangles are the base of the line drawing here: Frame, FocusRect and PushButtonFrame all
// build their edges from strips or single pixels passed to this function. Right and bottom are
// exclusive, and an empty or inverted rectangle paints nothing, so callers can pass a strip that
// has shrunk to zero.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    if (rect.right > rect.left && rect.bottom > rect.top) gdi::FillSolid(dc, rect, colour);
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    // The side strips skip the top and bottom rows, which already hold the corners. In a frame two
    // pixels high they are empty, and Fill drops them.
    Fill(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    Fill(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

void FocusRect(HDC dc, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The dots keep one phase all around, as the platform's pattern brush does.
    auto dot = [dc](int x, int y) {
        if (((x + y) & 1) == 0) Fill(dc, RECT{x, y, x + 1, y + 1}, kBlack);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    // The corners were handled with the horizontal edges, so the sides start one row in. For a
    // rectangle from 0,0 to 4,3, the only dot added here is at 3,1, where the sum is even.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

void PushButtonFrame(HDC dc, const RECT& r, bool pressed, bool isDefault) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Too small for an outline, a face and a two-pixel shadow, so the button becomes a plain black
    // block.
    if (w < 4 || h < 4) return Fill(dc, r, kBlack);
    // The outline leaves the four corner pixels to the background: the rounded look.
    Fill(dc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, kBlack);
    Fill(dc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, kBlack);
    Fill(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, kBlack);
    Fill(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, kBlack);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The default button's second black ring is taken from the inside: the outer size stays the
    // same and the face loses a pixel on each side.
    if (isDefault) {
        Frame(dc, in, kBlack);
        in = RECT{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    }
    Fill(dc, in, kFace);
    if (pressed) {
        // Pushed in: a shadow along the top and left only, the face sunk by a pixel.
        Fill(dc, RECT{in.left, in.top, in.right, in.top + 1}, kShadow);
        Fill(dc, RECT{in.left, in.top, in.left + 1, in.bottom}, kShadow);
        return;
    }
    Fill(dc, RECT{in.left, in.top, in.right - 1, in.top + 1}, kWhite);
    Fill(dc, RECT{in.left, in.top, in.left + 1, in.bottom - 1}, kWhite);
    // The raised edge is one white pixel at the top and left against two shadow pixels at the
    // bottom and right. The strips stop short of each other, so the top right and bottom left
    // pixels of the inner area keep the face colour.
    Fill(dc, RECT{in.left + 1, in.bottom - 2, in.right, in.bottom}, kShadow);
    Fill(dc, RECT{in.right - 2, in.top + 1, in.right, in.bottom}, kShadow);
}

void DrawIconImage(HDC dc, int x, int y, HICON icon) {
    const kernel::IconImage* image = kernel::IconImageOf(icon);
    if (!image) return;
    for (int row = 0; row < image->height; ++row) {
        for (int col = 0; col < image->width; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * image->width + col;
            const std::uint32_t c = image->colour[i];
            // The image stores red in the high byte and COLORREF stores it in the low one, so
            // 0xFF0000 becomes 0x0000FF.
            const COLORREF colour = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            if (!image->transparent[i]) {
                SetPixel(dc, x + col, y + row, colour);
            } else if (colour != 0) {
                // A transparent pixel with a colour is XORed with the screen: white inverts what
                // lies beneath. Black would change nothing and is skipped.
                SetPixel(dc, x + col, y + row, GetPixel(dc, x + col, y + row) ^ colour);
            }
        }
    }
}

// The parent may set the text and background colours in dc while answering, so callers should read
// them only after this call. The returned brush is for the background.
HBRUSH ControlColours(HWND control, HDC dc, int type) {
    const HWND parent = GetParent(control);
    const LRESULT brush = parent ? SendMessage(parent, WM_CTLCOLOR, dc.h,
                                               MAKELPARAM(control.h, static_cast<WORD>(type)))
                                 : 0;
    if (brush) return HBRUSH(static_cast<WORD>(brush));
    // A parent without an answer gets the platform's colours for the kind of control.
    const bool white = type == CTLCOLOR_EDIT || type == CTLCOLOR_LISTBOX;
    SetTextColor(dc, kBlack);
    SetBkColor(dc, white ? kWhite : kFace);
    return HBRUSH(GetStockObject(white ? WHITE_BRUSH : LTGRAY_BRUSH));
}

namespace {

// A line wider than the rectangle gets a start left of it: width 14 in a space of 10, centred,
// starts at left - 2. The clip in DrawControlText cuts off the excess.
int LineX(const RECT& rect, int width, TextAlign align) {
    switch (align) {
        case TextAlign::Center:
            return rect.left + (rect.right - rect.left - width) / 2;
        case TextAlign::Right:
            return rect.right - width;
        default:
            return rect.left;
    }
}

}  // namespace

// Returns the height used, line count times font height, even where the text runs past the bottom
// of the rectangle. Null text gives 0.
int DrawControlText(HDC dc, const RECT& rect, const char* text, TextAlign align, bool wrap,
                    bool prefix, COLORREF colour) {
    if (!text) return 0;
    const text::MnemonicText parsed =
        prefix ? text::ParseMnemonics(text, -1) : text::MnemonicText{text, {}};
    const int fontId = gdi::SelectedFontId(dc);
    const int lineHeight = text::Font(fontId).height;
    const char* shown = parsed.shown.c_str();
    const int length = static_cast<int>(parsed.shown.size());
    std::vector<text::TextLine> lines;
    if (wrap) {
        lines = text::WrapText(fontId, shown, length, rect.right - rect.left);
    } else {
        lines.push_back(text::TextLine{0, length, text::MeasureText(fontId, shown, length).cx});
    }
    int y = rect.top;
    for (const text::TextLine& line : lines) {
        std::vector<int> underlined;
        // Underline positions count from the start of the whole text, but DrawLine gets one line
        // at a time: position 7 in a line starting at 5 becomes 2.
        for (int i : parsed.underlined) {
            if (i >= line.start && i < line.start + line.count)
                underlined.push_back(i - line.start);
        }
        text::LineRequest request;
        request.x = LineX(rect, line.width, align);
        request.y = y;
        request.text = shown + line.start;
        request.count = line.count;
        request.underlined = &underlined;
        request.clip = &rect;
        request.textColour = colour;
        text::DrawLine(dc, request);
        y += lineHeight;
    }
    return y - rect.top;
}

}  // namespace vok::dialog
