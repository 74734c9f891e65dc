// Measuring text, "&" mnemonics and word wrap: layout only, nothing is drawn here.
#include <cstring>

#include "platform/text/internal.h"

namespace vok::text {
namespace {

int LengthOf(const char* text, int count) {
    if (!text) return 0;
    // A count of zero or more is taken as given, so zero bytes within it are laid out like other
    // characters.
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

int Advance(const FontTable& font, char c) {
    return GlyphOf(font, static_cast<unsigned char>(c)).advance;
}

bool IsBlank(char c) {
    return c == ' ';
}
bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// Skips one line break, "\r\n" counting as one.
int AfterLineBreak(const char* text, int n, int i) {
    // Only this order is joined: "\n\r" is two breaks with an empty line between them.
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') return i + 2;
    return i + 1;
}

// Lays out one line from `start`; returns where the next line starts.
int NextLine(const FontTable& font, const char* text, int n, int start, int width, TextLine& line) {
    line = TextLine{start, 0, 0};
    int i = start;
    int lineEnd = start;
    int lineWidth = 0;
    int w = 0;
    for (;;) {
        // The trial values start from the last accepted word's end. Blanks ahead of a word count
        // towards its width, also at the start of the text or after a line break, where they stay
        // in the line as an indent.
        int wordStart = i, wordWidth = w;
        while (wordStart < n && IsBlank(text[wordStart]))
            wordWidth += Advance(font, text[wordStart++]);
        int wordEnd = wordStart;
        while (wordEnd < n && !IsBlank(text[wordEnd]) && !IsLineBreak(text[wordEnd])) {
            wordWidth += Advance(font, text[wordEnd++]);
        }
        if (wordEnd == wordStart) {  // the end of the text or of the line: blanks before it drop
            line.count = lineEnd - start;
            line.width = lineWidth;
            if (wordStart < n) return AfterLineBreak(text, n, wordStart);
            return n;
        }
        // The second condition accepts a line's first word however wide it is; without it the same
        // start would be returned forever. With words 30 wide, a blank of 5 and a width of 50, the
        // second word would reach 65, so the line ends at 30 and the next starts at that word.
        if (wordWidth > width && lineEnd > start) {  // wrap before this word, dropping blanks
            line.count = lineEnd - start;
            line.width = lineWidth;
            return wordStart;
        }
        // Accepting a word moves the scan position and the line's end together, and likewise both
        // widths.
        lineEnd = i = wordEnd;
        lineWidth = w = wordWidth;
    }
}

}  // namespace

SIZE MeasureText(int fontId, const char* text, int count) {
    const FontTable& font = Font(fontId);
    const int n = LengthOf(text, count);
    int width = 0;
    // The width sums advances, not ink, and the height is the full cell even for empty text.
    for (int i = 0; i < n; ++i) width += Advance(font, text[i]);
    return SIZE{width, font.height};
}

MnemonicText ParseMnemonics(const char* text, int count) {
    MnemonicText result;
    const int n = LengthOf(text, count);
    for (int i = 0; i < n; ++i) {
        if (text[i] != '&') {
            result.shown += text[i];
            continue;
        }
        if (++i >= n) break;  // a lone "&" at the end shows nothing
        // The index is taken before the character is appended, so it points at that character:
        // "A&&B &File" gives "A&B File" with index 4 underlined.
        if (text[i] != '&') result.underlined.push_back(static_cast<int>(result.shown.size()));
        result.shown += text[i];
    }
    return result;
}

char MnemonicChar(const char* text) {
    const MnemonicText parsed = ParseMnemonics(text, -1);
    // An "&&" records no underline and so is passed over: "A&&B &File" gives 'F'.
    return parsed.underlined.empty() ? '\0' : parsed.shown[parsed.underlined.front()];
}

SIZE MeasureMnemonicText(int fontId, const char* text, int count) {
    const MnemonicText parsed = ParseMnemonics(text, count);
    return MeasureText(fontId, parsed.shown.data(), static_cast<int>(parsed.shown.size()));
}

std::vector<TextLine> WrapText(int fontId, const char* text, int count, int width) {
    const FontTable& font = Font(fontId);
    const int n = LengthOf(text, count);
    std::vector<TextLine> lines;
    // Each call returns a position beyond its start, so the loop ends. Empty text gives no lines,
    // and a line break at the very end adds no empty line after it.
    for (int start = 0; start < n;) {
        TextLine line;
        start = NextLine(font, text, n, start, width, line);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace vok::text
