// The dialog manager's text drawing: mnemonic underlines, wrapped text, grey text.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "tests/platform/text_canvas.h"

namespace vok::test {
namespace {

using text::Align;

// Draws dialog text on the canvas and compares the pixels with plain TextOut calls, with the lines
// WrapText returns or with counts per colour. The fixture first lets TextCanvas build the DC and
// bitmap, then selects the font and reads its metrics, from which tests work out rows. The last
// test passes a null DC and expects each call to report failure.
class DialogText : public TextCanvas {
  protected:
    void SetUp() override {
        TextCanvas::SetUp();
        SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
        GetTextMetrics(dc, &tm);
    }

    TEXTMETRIC tm;
};

TEST_F(DialogText, MnemonicIsUnderlinedBelowTheBaseline) {
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 5, "Help", 4);
    const std::vector<COLORREF> plain = Pixels();
    Clear();
    ASSERT_TRUE(text::DrawMnemonicText(dc, 10, 5, "&Help", -1));
    // The plain text, and the row below the baseline inked across the H's cell.
    std::vector<COLORREF> expected = plain;
    // With an ascent of 11, rows 5 to 15 lie above the baseline, so the underline is row 17, one
    // further down than the first row below them.
    const int underline = 5 + tm.tmAscent + 1;
    for (int x = 10; x < 10 + Width("H", dc); ++x) expected[underline * kWidth + x] = kInk;
    EXPECT_EQ(Pixels(), expected);

    Clear();
    text::DrawMnemonicText(dc, 10, 5, "Sound && Music", -1);
    const std::vector<COLORREF> literal = Pixels();
    Clear();
    TextOut(dc, 10, 5, "Sound & Music", 13);
    EXPECT_EQ(literal, Pixels());
}

TEST_F(DialogText, WrappedTextStaysInItsRectangle) {
    SetBkMode(dc, OPAQUE);
    const char* prompt = "The screen saver you are using is password protected.";
    const RECT rect{20, 4, 20 + 90, 4 + 2 * tm.tmHeight + 3};  // room for two lines and a bit
    const int height = text::DrawWrappedText(dc, rect, prompt, -1, Align::Left, false);
    const std::vector<text::TextLine> lines =
        text::WrapText(gdi::kDialogFont, prompt, -1, rect.right - rect.left);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(height, static_cast<int>(lines.size()) * tm.tmHeight) << "clipped lines count";
    const RECT painted = BoundsOf(kBack);
    // The right edge depends on the longest line, so it is taken from the painted area itself.
    // With 13-pixel lines the third starts at row 30 and is cut at 33, so reaching the bottom
    // shows that a partly visible line is still drawn.
    EXPECT_EQ(Edges(painted), Edges(RECT{rect.left, rect.top, painted.right, rect.bottom}));
    EXPECT_LE(painted.right, rect.right);
    const RECT ink = BoundsOf(kInk);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LE(ink.bottom, rect.bottom);
}

TEST_F(DialogText, CentredLinesHaveEqualMargins) {
    SetBkMode(dc, OPAQUE);
    const RECT rect{5, 0, 5 + 151, kHeight};
    const char* line = "About the Vok Screen Saver\nVersion 1";
    text::DrawWrappedText(dc, rect, line, -1, Align::Center, false);
    // The top row of each line's cell is enough, as opaque mode fills cells even where there is no
    // ink.
    for (int row : {0, tm.tmHeight}) {
        SCOPED_TRACE(row);
        int left = kWidth, right = 0;
        for (int x = 0; x < kWidth; ++x) {
            if (GetPixel(dc, x, row) == kPaper) continue;
            left = std::min(left, x), right = std::max(right, x + 1);
        }
        ASSERT_LT(left, right);
        // An odd number of spare pixels cannot be halved, so the margins may differ by one.
        EXPECT_LE(std::abs((left - rect.left) - (rect.right - right)), 1);
    }
}

TEST_F(DialogText, GrayedTextLeavesTheBackgroundAlone) {
    SetBkMode(dc, OPAQUE);
    ASSERT_TRUE(text::DrawGrayedText(dc, 3, 3, "&Set Password...", -1, true));
    // Opaque mode is on, so ordinary text output would have left background pixels here.
    EXPECT_EQ(Count(kBack), 0);
    EXPECT_EQ(Count(kInk), 0);
    EXPECT_GT(Count(text::kGrayTextColour), 50);
    EXPECT_EQ(GetTextColor(dc), kInk) << "the DC's colours are kept";
    EXPECT_EQ(Count(kPaper) + Count(text::kGrayTextColour), kWidth * kHeight);
}

TEST_F(DialogText, DrawingNeedsADC) {
    const RECT rect{0, 0, 100, 40};
    EXPECT_FALSE(text::DrawMnemonicText(HDC{}, 0, 0, "&OK", -1));
    EXPECT_FALSE(text::DrawGrayedText(HDC{}, 0, 0, "OK", -1, false));
    EXPECT_EQ(text::DrawWrappedText(HDC{}, rect, "OK", -1, Align::Left, false), 0);
}

}  // namespace
}  // namespace vok::test
