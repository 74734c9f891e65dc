/*
 * Cuts a script's text into tokens in one pass from left to right. Run calls Step until the text
 * is used up, and each Step takes one newline, blank, comment or token at pos_ and moves past it.
 * Two flags tie lines to directives: lineStart_ lets '#' open a directive only as the first thing
 * on a line, and inDirective_ makes the line's end add an EndOfLine token. The first mistake
 * throws ScriptError, so the caller gets a complete list or none.
 */
#include "tools/vokrc/lexer.h"

#include <cctype>

namespace vokrc {
namespace {

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Lexer {
  public:
    Lexer(const std::string& text, const std::string& file) : s_(text), file_(file) {}

    // A directive still open when the text stops without a newline is ended here, so each
    // Directive token has its EndOfLine and the parser can read up to it without an end check. The
    // list closes with one End token, even for an empty script.
    std::vector<Token> Run() {
        while (pos_ < s_.size()) Step();
        EndDirective();
        // A mistake at the end of the script is reported on its last line with a token.
        const int last = tokens_.empty() ? 1 : tokens_.back().line;
        tokens_.push_back({Token::Kind::End, "", 0, last});
        return tokens_;
    }

  private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw ScriptError(file_, line_, message);
    }
    char Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }
    void Add(Token::Kind kind, std::string text, long long value = 0) {
        tokens_.push_back({kind, std::move(text), value, line_});
    }
    void EndDirective() {
        if (inDirective_) Add(Token::Kind::EndOfLine, "");
        inDirective_ = false;
    }

    void Step() {
        const char c = Peek();
        if (c == '\n') {
            EndDirective();
            ++line_;
            ++pos_;
            lineStart_ = true;
            return;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos_;
            return;
        }
        if (c == '/' && Peek(1) == '/') return LineComment();
        if (c == '/' && Peek(1) == '*') return BlockComment();
        // Blanks and comments returned above without touching lineStart_, so an indented '#define'
        // still counts. Once anything else has stood on the line, '#' is an unexpected character.
        const bool atLineStart = lineStart_;
        lineStart_ = false;
        if (c == '#' && atLineStart) return Directive();
        if (IsNameStart(c)) return Name();
        if (std::isdigit(static_cast<unsigned char>(c))) return Number();
        if (c == '"') return String();
        if (std::string(",|(){}-+~").find(c) != std::string::npos) {
            Add(Token::Kind::Punct, std::string(1, c));
            ++pos_;
            return;
        }
        Fail(std::string("unexpected character '") + c + "'");
    }

    void LineComment() {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
    }
    // Newlines in the comment count for line_ but do not end a directive, so a #define can go on
    // after a comment that spans lines. An unclosed comment is reported where it opens.
    void BlockComment() {
        const int start = line_;
        pos_ += 2;
        while (pos_ < s_.size() && !(s_[pos_] == '*' && Peek(1) == '/')) {
            if (s_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ >= s_.size()) throw ScriptError(file_, start, "comment is not closed");
        pos_ += 2;
    }
    void Directive() {
        ++pos_;
        std::string word;
        while (IsNameChar(Peek())) word += s_[pos_++];
        if (word.empty()) Fail("'#' without a directive");
        Add(Token::Kind::Directive, word);
        inDirective_ = true;
    }
    void Name() {
        std::string word;
        while (IsNameChar(Peek())) word += s_[pos_++];
        Add(Token::Kind::Name, word);
    }
    // Drops L and U suffixes: 0x1FuL gives 31. In a decimal number 'a' has digit value 10, not
    // below base, so 12ab stops after 12 and fails on the 'a'.
    void Number() {
        unsigned long long value = 0;
        std::string text;
        const bool hex = Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X');
        if (hex) pos_ += 2;
        const int base = hex ? 16 : 10;
        int digits = 0;
        for (int d; (d = HexDigit(Peek())) >= 0 && d < base; ++pos_, ++digits) {
            value = value * base + d;
            // Tested at each digit, so value cannot wrap, however long the number is.
            if (value > 0xFFFFFFFFull) Fail("number too large");
        }
        if (digits == 0) Fail("hexadecimal number without digits");
        while (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u') ++pos_;
        if (IsNameChar(Peek())) Fail(std::string("bad character '") + Peek() + "' in number");
        Add(Token::Kind::Number, "", static_cast<long long>(value));
    }

    // Needs pos_ on the character after the backslash, within the text. \x takes at most two
    // digits, so \x414 is 'A' and then a plain '4'. Octal takes up to three: \101 is 65, and \400,
    // being 256, fails.
    char Escape() {
        const char c = s_[pos_++];
        switch (c) {
            case 'n':
                return '\n';
            case 't':
                return '\t';
            case 'r':
                return '\r';
            case 'a':
                return '\a';
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'v':
                return '\v';
            case '\\':
                return '\\';
            case '"':
                return '"';
            case '\'':
                return '\'';
            case 'x': {
                int value = 0, digits = 0;
                for (int d; digits < 2 && (d = HexDigit(Peek())) >= 0; ++pos_, ++digits)
                    value = value * 16 + d;
                if (digits == 0) Fail("\\x without hexadecimal digits");
                return static_cast<char>(value);
            }
            default:
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int n = 1; n < 3 && Peek() >= '0' && Peek() <= '7'; ++n)
                        value = value * 8 + (s_[pos_++] - '0');
                    if (value > 0xFF) Fail("octal escape above \\377");
                    return static_cast<char>(value);
                }
                Fail(std::string("unknown escape '\\") + c + "'");
        }
    }

    // Two strings need a gap between them: "a" "b" gives two tokens, "a""b" the single text a"b.
    // No string crosses a line, so line_ in Add is still the line it starts on.
    void String() {
        ++pos_;
        std::string text;
        for (;;) {
            if (pos_ >= s_.size() || Peek() == '\n') Fail("string is not closed on its line");
            const char c = s_[pos_++];
            if (c == '"') {
                if (Peek() != '"') break;
                text += '"';  // "" stands for one quote
                ++pos_;
            } else if (c == '\\') {
                if (pos_ >= s_.size()) Fail("string is not closed on its line");
                text += Escape();
            } else {
                text += c;
            }
        }
        Add(Token::Kind::String, text);
    }

    // References, not copies: the caller's text and file name must outlive the Lexer, as they do
    // in Tokenize.
    const std::string& s_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    bool inDirective_ = false;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Tokenize(const std::string& text, const std::string& file) {
    return Lexer(text, file).Run();
}

}  // namespace vokrc
