// The platform's fonts: the generated tables and the mapping of faces and sizes onto them.
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/gdi_internal.h"
#include "platform/text/internal.h"

namespace vok::text {
namespace {

// Faces that look like the dialog font closely enough to be shown with it.
constexpr std::array<std::string_view, 6> kSansFaces = {
    "MS Sans Serif", "Helv", "Helvetica", "Arial", "MS Shell Dlg", "Sans Serif"};

// The dialog font is 8 points (11 pixels per em at 96 dots per inch); anything up to 9 points is
// nearer to it than to the larger system font.
constexpr int kLargestDialogPoints = 9;

bool SameFace(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsSansFace(const char* face) {
    return std::any_of(kSansFaces.begin(), kSansFaces.end(),
                       [face](std::string_view known) { return SameFace(face, known); });
}

}  // namespace

const FontTable& Font(int fontId) {
    if (fontId < 0 || fontId >= kFontCount) return kFontTables[gdi::kSystemFont];
    return kFontTables[fontId];
}

const Glyph& GlyphOf(const FontTable& font, unsigned char c) {
    if (c < kFirstChar) return font.glyphs[kDefaultGlyph];
    return font.glyphs[c - kFirstChar];
}

int FindFont(const char* face, int points, bool bold) {
    if (!face || !*face || !IsSansFace(face)) return gdi::kSystemFont;
    if (points > kLargestDialogPoints) return gdi::kSystemFont;
    return bold ? kDialogBoldFont : gdi::kDialogFont;
}

}  // namespace vok::text
