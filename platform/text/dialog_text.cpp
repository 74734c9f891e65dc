// Text drawing for the window system and the dialog manager: mnemonics, word wrap, grey text.
#include <string>

#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/win16_gdi.h"

namespace vok::text {
namespace {

// The request borrows the characters and the underline list from `text`, so that object must stay
// alive and unchanged until DrawLine returns; callers keep it in a local variable for this. Clip,
// dx and opaque stay null, for the caller to set where needed.
LineRequest LineIn(HDC dc, int x, int y, const MnemonicText& text) {
    LineRequest line;
    line.x = x;
    line.y = y;
    line.text = text.shown.data();
    line.count = static_cast<int>(text.shown.size());
    line.underlined = &text.underlined;
    line.cellBackground = GetBkMode(dc) == OPAQUE;
    line.textColour = GetTextColor(dc);
    line.backgroundColour = GetBkColor(dc);
    return line;
}

MnemonicText PlainOrMnemonic(const char* text, int count, bool mnemonics) {
    if (mnemonics) return ParseMnemonics(text, count);
    MnemonicText plain;
    // Null text leaves the result empty whatever the count.
    if (text) plain.shown.assign(text, count < 0 ? std::char_traits<char>::length(text) : count);
    return plain;
}

// The underlined characters of `all` that fall in one line, relative to the line's start.
std::vector<int> UnderlinesIn(const std::vector<int>& all, const TextLine& line) {
    std::vector<int> in;
    for (int i : all) {
        // The range is half open: for a line starting at 6 with 5 characters, index 8 becomes 2
        // and index 11 is left to a later line.
        if (i >= line.start && i < line.start + line.count) in.push_back(i - line.start);
    }
    return in;
}

}  // namespace

bool DrawMnemonicText(HDC dc, int x, int y, const char* text, int count) {
    const MnemonicText parsed = ParseMnemonics(text, count);
    return DrawLine(dc, LineIn(dc, x, y, parsed));
}

int DrawWrappedText(HDC dc, const RECT& rect, const char* text, int count, Align align,
                    bool mnemonics) {
    if (GetBkMode(dc) == 0) return 0;  // no such DC
    const int fontId = gdi::SelectedFontId(dc);
    const int lineHeight = Font(fontId).height;
    const MnemonicText all = PlainOrMnemonic(text, count, mnemonics);
    // Wrapping runs on the text without its markers, so "&" adds no width and the underline
    // indices match the line ranges.
    const std::vector<TextLine> lines = WrapText(
        fontId, all.shown.data(), static_cast<int>(all.shown.size()), rect.right - rect.left);
    int y = rect.top;
    for (const TextLine& l : lines) {
        const int x =
            align == Align::Center ? rect.left + (rect.right - rect.left - l.width) / 2 : rect.left;
        MnemonicText piece{
            all.shown.substr(static_cast<std::size_t>(l.start), static_cast<std::size_t>(l.count)),
            UnderlinesIn(all.underlined, l)};
        LineRequest line = LineIn(dc, x, y, piece);
        line.clip = &rect;
        // Lines that start below the rectangle are not drawn, but y still advances, because the
        // returned height has to include them.
        if (y < rect.bottom) DrawLine(dc, line);
        y += lineHeight;
    }
    return y - rect.top;
}

bool DrawGrayedText(HDC dc, int x, int y, const char* text, int count, bool mnemonics) {
    const MnemonicText parsed = PlainOrMnemonic(text, count, mnemonics);
    LineRequest line = LineIn(dc, x, y, parsed);
    // LineIn has copied the DC's mode and colour, so both are replaced here, in the request only;
    // the DC keeps its settings.
    line.cellBackground = false;
    line.textColour = kGrayTextColour;
    return DrawLine(dc, line);
}

}  // namespace vok::text
