// Mnemonics, measuring and word wrap, and the generated glyph tables they rest on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi_internal.h"
#include "platform/text/internal.h"

namespace vok::text {
namespace {

// Checks text layout without a DC, by calling the mnemonic parser, the measuring and wrapping
// functions and the glyph tables directly. WidthOf is the common yardstick: mnemonic text must
// measure like the text it shows, and each wrapped line must report the width of exactly the
// characters it keeps. The last test walks through the glyphs of every font.
constexpr int kFont = gdi::kDialogFont;

int WidthOf(const std::string& text) {
    return MeasureText(kFont, text.data(), static_cast<int>(text.size())).cx;
}

TEST(TextMnemonics, MarkersAreRemovedAndTheirCharactersUnderlined) {
    struct Case {
        const char* text;
        const char* shown;
        std::vector<int> underlined;
        char mnemonic;
    };
    // A doubled marker stands for one literal character, so in "&&&x" the first two give "&" and
    // the third marks x, at index 1 of the shown text. With several markers all are underlined but
    // the first gives the mnemonic, as "a&b&c" shows.
    const Case cases[] = {
        {"&Help", "Help", {0}, 'H'},
        {"&Set Password...", "Set Password...", {0}, 'S'},
        {"Sound && Music", "Sound & Music", {}, '\0'},
        {"&&&x", "&x", {1}, 'x'},
        {"a&b&c", "abc", {1, 2}, 'b'},
        {"end&", "end", {}, '\0'},
        {"", "", {}, '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MnemonicText parsed = ParseMnemonics(c.text, -1);
        EXPECT_EQ(parsed.shown, c.shown);
        EXPECT_EQ(parsed.underlined, c.underlined);
        EXPECT_EQ(MnemonicChar(c.text), c.mnemonic);
        EXPECT_EQ(MeasureMnemonicText(kFont, c.text, -1).cx, WidthOf(c.shown));
    }
    // The count applies before markers are removed: 2 covers "&H".
    EXPECT_EQ(ParseMnemonics("&Help", 2).shown, "H") << "the count limits the text";
}

struct Line {
    std::string text;
    int width;
};

std::vector<Line> Wrap(const std::string& text, int width) {
    std::vector<Line> lines;
    // WrapText returns offsets into the text, so each line is cut out of it here to be compared by
    // content.
    for (const TextLine& l : WrapText(kFont, text.data(), static_cast<int>(text.size()), width)) {
        lines.push_back(
            {text.substr(static_cast<std::size_t>(l.start), static_cast<std::size_t>(l.count)),
             l.width});
    }
    return lines;
}

MATCHER_P(LinesAre, texts, "") {
    std::vector<std::string> got;
    for (const Line& l : arg) got.push_back(l.text);
    *result_listener << "lines: " << ::testing::PrintToString(got);
    if (got != texts) return false;
    for (const Line& l : arg) {
        // Checking the width as well catches a line whose dropped blanks were still measured.
        if (l.width != WidthOf(l.text)) return false;
    }
    return true;
}

TEST(TextWrap, BreaksAtBlanksThatFitAndAtLineFeeds) {
    using Texts = std::vector<std::string>;
    // This is the exact width of two words, so the first case needs a line that just fits to be
    // accepted, and one pixel less puts each word on its own line.
    const int two = WidthOf("xx xx");
    struct Case {
        std::string text;
        int width;
        Texts lines;
    };
    const Case cases[] = {
        {"xx xx xx", two, {"xx xx", "xx"}},
        {"xx xx xx", two - 1, {"xx", "xx", "xx"}},
        {"xx xx xx", 10000, {"xx xx xx"}},
        {"xx    xx", WidthOf("xx"), {"xx", "xx"}},            // blanks at a break go
        {"xxxxxxxx xx", WidthOf("xxx"), {"xxxxxxxx", "xx"}},  // a long word stays whole
        {"xx xx   ", two, {"xx xx"}},                         // trailing blanks go
        {"ab\ncd", 10000, {"ab", "cd"}},
        {"ab\r\ncd", 10000, {"ab", "cd"}},
        {"ab\n\ncd", 10000, {"ab", "", "cd"}},
        {"ab\n  cd", 10000, {"ab", "  cd"}},  // a line's own indent stays
        {"ab\n", 10000, {"ab"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text) + " in " + std::to_string(c.width));
        EXPECT_THAT(Wrap(c.text, c.width), LinesAre(c.lines));
    }
}

TEST(TextWrap, ThePasswordPromptFitsItsStaticControl) {
    // 140 by 40 dialog units of the dialog font: 210 by 65 pixels.
    const std::string prompt =
        "The screen saver you are using is password protected.  You must type in the screen "
        "saver password to turn off the screen saver.";
    const std::vector<Line> lines = Wrap(prompt, 210);
    EXPECT_LE(static_cast<int>(lines.size()) * Font(kFont).height, 65);
    for (const Line& l : lines) EXPECT_LE(l.width, 210) << l.text;
}

// A glyph's placement and ink, to compare glyphs by what they show.
std::vector<int> Pattern(const FontTable& font, const Glyph& g) {
    std::vector<int> p{g.advance, g.left, g.top, g.width, g.height};
    // Glyph rows are padded to whole bytes at one bit per pixel: a glyph 9 wide and 10 high takes
    // 2 * 10 = 20 bytes.
    const int bytes = (g.width + 7) / 8 * g.height;
    p.insert(p.end(), font.bits + g.offset, font.bits + g.offset + bytes);
    return p;
}

TEST(TextGlyphTables, EveryGlyphLiesInItsCell) {
    for (int id = 0; id < kFontCount; ++id) {
        const FontTable& font = Font(id);
        SCOPED_TRACE(font.name);
        EXPECT_EQ(font.ascent + font.descent, font.height);
        for (int g = 0; g < kGlyphCount; ++g) {
            const Glyph& glyph = font.glyphs[g];
            ASSERT_GE(glyph.top, 0) << g;
            ASSERT_LE(glyph.top + glyph.height, font.height) << g;
            ASSERT_GE(glyph.advance, 0) << g;
        }
        EXPECT_EQ(GlyphOf(font, ' ').width, 0) << "a blank has no ink";
        // The loop variable is unsigned because bytes such as 0xE9 can be negative as plain char.
        for (unsigned char c : std::string("AZaz09&\xE9\x80")) {
            EXPECT_GT(GlyphOf(font, c).width * GlyphOf(font, c).height, 0) << int{c};
        }
        // Bytes that are no character show the default glyph, as do control characters.
        const Glyph& fallback = font.glyphs[kDefaultGlyph];
        EXPECT_GT(fallback.width * fallback.height, 0);
        EXPECT_EQ(Pattern(font, GlyphOf(font, 0x01)), Pattern(font, fallback));
        EXPECT_EQ(Pattern(font, GlyphOf(font, 0x81)), Pattern(font, fallback));
        // Without this the two checks above would also pass if every glyph looked the same.
        EXPECT_NE(Pattern(font, GlyphOf(font, 'A')), Pattern(font, fallback));
    }
}

}  // namespace
}  // namespace vok::text
