// The script language: #define, #include, STRINGTABLE, DIALOG with its controls, BITMAP, ICON
// and resources of other types taken from files as they are. Named resources are also numbered,
// 1, 2, ... within their type in script order, skipping numbers the script gives itself, as the
// platform's name table does.
#include "tools/vokrc/script.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/kernel/dialog_template.h"
#include "platform/win16_kernel.h"
#include "platform/win16_user.h"
#include "tools/vokrc/files.h"
#include "tools/vokrc/lexer.h"
#include "tools/vokrc/styles.h"

namespace vokrc {
namespace {

using vok::kernel::DialogControl;
using vok::kernel::DialogTemplate;
using vok::kernel::ResourceEntry;

// A name still defined at depth 16 is refused, so "#define A B" with "#define B A" ends in an
// error after sixteen replacements and does not loop forever.
constexpr int kMaxExpansionDepth = 16;
constexpr int kMaxIncludeDepth = 16;
// Both control forms start from these bits, and because Style can clear bits of its base, a script
// hides a control with "NOT WS_VISIBLE".
constexpr std::uint32_t kChildStyle = WS_CHILD | WS_VISIBLE;
// Taken only when a dialog has no STYLE statement. A STYLE statement starts from 0, so none of
// these bits survive it unless the script names them.
constexpr std::uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Control statements other than CONTROL: class, styles before the script's own, and form.
struct Shorthand {
    const char* keyword;
    const char* className;
    std::uint32_t style;
    bool hasText;         // EDITTEXT has none
    bool sizeIsOptional;  // ICON sizes itself
};

// Keywords must be in capitals here, because IsWord raises only the script's word before
// comparing. The radio buttons and the group box get no WS_TABSTOP; a script adds it in the
// optional style at the end of the statement.
const Shorthand kShorthands[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true, false},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true, false},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true, false},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true, false},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true, false},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true, false},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true, false},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, true, false},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON, true, false},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true, false},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false, false},
    {"ICON", "STATIC", SS_ICON, true, true},
};

const char* const kKnownClasses[] = {"BUTTON",  "STATIC",    "EDIT",
                                     "LISTBOX", "SCROLLBAR", "COMBOBOX"};
const char* const kLoadOptions[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                    "DISCARDABLE", "PURE",       "IMPURE"};

// Changes ASCII letters only and leaves other bytes alone, so the result does not depend on the
// machine's locale.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A resource as the script states it, before named ones get their numbers.
struct Stated {
    ResourceEntry entry;
    int line = 0;
};

// The key under which numbers and names must be unique. BITMAP, ICON and DIALOG have been turned
// into type numbers by then, so a script that writes such a type as its number shares the key with
// one that writes the word. Types given by other names match whatever their case.
std::string TypeKey(const ResourceEntry& e) {
    return e.typeNumber != 0 ? "#" + std::to_string(e.typeNumber) : Upper(e.typeName);
}

// A recursive-descent parser that looks one token ahead. Statements collect resources in stated_,
// and Finish numbers them once the whole script is read. Run is good for one call, since Finish
// moves the results out of the parser.
class Parser {
  public:
    Parser(std::vector<Token> tokens, std::string file, std::vector<std::string> includeFolders)
        : tokens_(std::move(tokens)),
          file_(std::move(file)),
          includeFolders_(std::move(includeFolders)) {
        // Reads the member file_, because the parameter has already been moved from.
        const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
        folder_ = folder.empty() ? std::filesystem::path(".") : folder;
    }

    CompiledScript Run() {
        while (Peek().kind != Token::Kind::End) Statement();
        return Finish();
    }

  private:
    // ---- tokens

    [[noreturn]] void Fail(int line, const std::string& message) const {
        // Pairs the line with the script's own name, so it suits only lines of the script.
        // Mistakes inside an included header throw ScriptError directly with the header's path.
        throw ScriptError(file_, line, message);
    }
    [[noreturn]] void Fail(const std::string& message) { Fail(Peek().line, message); }

    // The next token after #define expansion; directives are carried out on the way.
    const Token& Peek() {
        for (;;) {
            // This reference, like the one Peek returns, points into tokens_ and lasts only until
            // a later Peek expands a name there. Code that needs a token for longer takes the copy
            // that Next gives.
            Token& t = tokens_[pos_];
            if (t.kind == Token::Kind::Directive) {
                DirectiveAt();
                continue;
            }
            if (t.kind != Token::Kind::Name) return t;
            // Looked up exactly as written, while keywords ignore case. Expansion comes before any
            // keyword test, so a #define can stand for a keyword, a type or a whole run of tokens.
            auto it = defines_.find(t.text);
            if (it == defines_.end()) return t;
            if (t.depth >= kMaxExpansionDepth)
                Fail(t.line, "definition of " + t.text + " refers to itself");
            // The body was stored unexpanded, and the loop then looks at its first token in turn.
            // A definition may therefore use a name that is defined later, as long as both are
            // known where it is used. An empty body simply makes the name vanish.
            std::vector<Token> expansion = it->second;
            for (Token& e : expansion) {
                // The tokens take the line of the use, because the definition may stand in a
                // header whose line numbers mean nothing next to the script's name.
                e.line = t.line;
                e.depth = t.depth + 1;
            }
            tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(pos_));
            tokens_.insert(tokens_.begin() + static_cast<std::ptrdiff_t>(pos_), expansion.begin(),
                           expansion.end());
        }
    }
    Token Next() {
        Token t = Peek();
        // The End token is never stepped over, so pos_ stays inside tokens_ and further calls keep
        // giving End.
        if (t.kind != Token::Kind::End) ++pos_;
        return t;
    }
    bool IsWord(const char* word) {
        const Token& t = Peek();
        return t.kind == Token::Kind::Name && Upper(t.text) == word;
    }
    bool IsPunct(const char* p) {
        const Token& t = Peek();
        return t.kind == Token::Kind::Punct && t.text == p;
    }
    bool TakePunct(const char* p) {
        if (!IsPunct(p)) return false;
        Next();
        return true;
    }
    void ExpectPunct(const char* p) {
        if (!TakePunct(p)) Fail(std::string("expected '") + p + "' " + Describe(Peek()));
    }
    // The two spellings are interchangeable, so a block opened with BEGIN may be closed with "}".
    bool IsBegin() { return IsWord("BEGIN") || IsPunct("{"); }
    bool IsEnd() { return IsWord("END") || IsPunct("}"); }
    void ExpectBegin() {
        if (!IsBegin()) Fail("expected BEGIN " + Describe(Peek()));
        Next();
    }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case Token::Kind::Name:
                return "before '" + t.text + "'";
            case Token::Kind::Number:
                return "before the number " + std::to_string(t.value);
            case Token::Kind::String:
                return "before the string \"" + t.text + "\"";
            case Token::Kind::Punct:
                return "before '" + t.text + "'";
            default:
                return "at the end of the script";
        }
    }
    std::string String(const char* what) {
        if (Peek().kind != Token::Kind::String) Fail(std::string("expected ") + what);
        return Next().text;
    }

    // ---- directives

    void DirectiveAt() { pos_ = Directive(tokens_, pos_, file_, 0); }

    // Carries out the directive at tokens[at], a line of file; gives the position after it.
    std::size_t Directive(const std::vector<Token>& tokens, std::size_t at, const std::string& file,
                          int depth) {
        // Steps past the directive word, then gathers words up to the EndOfLine token that the
        // tokenizer keeps after each directive. That token marks where a #define body stops and is
        // not part of it.
        const Token directive = tokens[at++];
        std::vector<Token> words;
        while (tokens[at].kind != Token::Kind::EndOfLine) words.push_back(tokens[at++]);
        ++at;
        const int line = directive.line;
        if (directive.text == "define") {
            if (words.empty() || words[0].kind != Token::Kind::Name)
                throw ScriptError(file, line, "#define needs a name");
            const std::string name = words[0].text;
            if (defines_.count(name)) throw ScriptError(file, line, name + " is already defined");
            defines_[name].assign(words.begin() + 1, words.end());
        } else if (directive.text == "include") {
            if (words.size() != 1 || words[0].kind != Token::Kind::String)
                throw ScriptError(file, line, "#include needs a file name in quotes");
            Include(words[0].text, file, line, depth);
        } else if (directive.text == "pragma") {
            if (words.size() != 1 || words[0].kind != Token::Kind::Name || words[0].text != "once")
                throw ScriptError(file, line, "unknown #pragma (only #pragma once is known)");
            // Recorded when the line is reached, not when the file ends. Standing above a header's
            // own #include lines, it also stops a circle of headers before the depth limit does.
            once_.insert(SameFileKey(file));
        } else {
            throw ScriptError(file, line, "unknown directive #" + directive.text);
        }
        return at;
    }

    // A header shared with the program's code: its #define lines (and those of the headers it
    // includes) count for the rest of the script. It holds nothing but directives, so that it
    // stays a header the C++ compiler reads too. Its name is relative to the including file, or
    // to an include folder when there is no such file beside it.
    void Include(const std::string& name, const std::string& from, int line, int depth) {
        // The script's own directives run at depth 0 and each header's one deeper, so sixteen
        // nested headers are accepted and the seventeenth is refused.
        if (depth >= kMaxIncludeDepth)
            throw ScriptError(from, line,
                              "#include nests too deep (do headers include each other?)");
        const std::string path = HeaderPath(name, from);
        if (once_.count(SameFileKey(path))) return;
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, from, line);
        inputs_.push_back(path);
        const std::vector<Token> tokens = Tokenize(std::string(bytes.begin(), bytes.end()), path);
        // The header's tokens stay in their own vector and never enter tokens_. What it leaves
        // behind is its entries in defines_, once_ and inputs_.
        for (std::size_t at = 0; tokens[at].kind != Token::Kind::End;) {
            if (tokens[at].kind != Token::Kind::Directive)
                throw ScriptError(path, tokens[at].line,
                                  "an included file holds only #define, #include and #pragma once");
            at = Directive(tokens, at, path, depth + 1);
        }
    }
    std::string HeaderPath(const std::string& name, const std::string& from) const {
        const std::filesystem::path p(name);
        if (p.is_absolute()) return p.string();
        const std::filesystem::path beside = std::filesystem::path(from).parent_path() / p;
        // With an error code, exists does not throw. A path that cannot be examined counts as
        // absent and the search goes on.
        std::error_code ignored;
        if (std::filesystem::exists(beside, ignored)) return beside.string();
        for (const std::string& folder : includeFolders_) {
            const std::filesystem::path there = std::filesystem::path(folder) / p;
            if (std::filesystem::exists(there, ignored)) return there.string();
        }
        return beside.string();  // read where the message about it makes most sense
    }
    // One file under each of its names ("a/../ids.h" and "ids.h"), for #pragma once.
    static std::string SameFileKey(const std::string& path) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(path, ignored).string();
    }

    // ---- expressions

    long long Factor() {
        // The tightest level of the grammar: numbers, style names, unary signs and brackets. Sum
        // handles + and - above it and Number handles | above that, so "1 | 2 + 4" is 1 | 6, which
        // is 7.
        const Token t = Next();
        switch (t.kind) {
            case Token::Kind::Number:
                return t.value;
            case Token::Kind::Name: {
                std::uint32_t v = 0;
                // A name that arrives here has no #define, since Peek would have replaced it; a
                // script's definition therefore wins over a style constant of the same name.
                if (!StyleConstant(t.text, &v)) Fail(t.line, "unknown name " + t.text);
                return v;
            }
            case Token::Kind::Punct:
                if (t.text == "-") return -Factor();
                // The mask keeps the result a 32-bit pattern: ~1 gives 4294967294, not -2, so it
                // can be joined with style bits.
                if (t.text == "~") return ~Factor() & 0xFFFFFFFFLL;
                if (t.text == "(") {
                    const long long v = Number();
                    ExpectPunct(")");
                    return v;
                }
                break;
            default:
                break;
        }
        Fail(t.line, "expected a number " + Describe(t));
    }
    long long Sum() {
        long long v = Factor();
        for (;;) {
            if (TakePunct("+")) {
                v += Factor();
            } else if (TakePunct("-")) {
                v -= Factor();
            } else {
                return v;
            }
        }
    }
    long long Number() {
        long long v = Sum();
        while (TakePunct("|")) v |= Sum();
        return v;
    }
    // A style: terms joined by '|' add to base; "NOT term" takes the bits away.
    std::uint32_t Style(std::uint32_t base) {
        // Terms apply from left to right, so "WS_BORDER | NOT WS_BORDER" ends with the bit clear
        // and the reverse order ends with it set.
        std::uint32_t v = base;
        do {
            if (IsWord("NOT")) {
                Next();
                // Reads a Sum and not a Number, which would swallow the following '|' terms too.
                // "NOT WS_VISIBLE | WS_BORDER" clears one bit and sets the other, while "NOT
                // (WS_VISIBLE | WS_BORDER)" clears both.
                v &= ~static_cast<std::uint32_t>(Sum());
            } else {
                v |= static_cast<std::uint32_t>(Sum());
            }
        } while (TakePunct("|"));
        return v;
    }
    int Ranged(long long lo, long long hi, const char* what) {
        // Taken before the expression is read, because afterwards Peek may already be on a later
        // line.
        const int line = Peek().line;
        const long long v = Number();
        if (v < lo || v > hi)
            Fail(line, std::string(what) + " " + std::to_string(v) + " is out of range");
        return static_cast<int>(v);
    }
    int Coordinate() { return Ranged(-32768, 32767, "coordinate"); }
    int Extent() { return Ranged(0, 32767, "size"); }
    // Accepts signed and unsigned spellings of one 16-bit id: 65535 and -1 both become -1, and
    // 40000 becomes -25536.
    int ControlId() { return static_cast<std::int16_t>(Ranged(-32768, 65535, "control id")); }

    // ---- statements

    void Statement() {
        // Tested first because a string table has no name or number in front of its keyword,
        // unlike the other statements.
        if (IsWord("STRINGTABLE")) return StringTable();
        const Token head = Next();
        ResourceEntry e;
        if (head.kind == Token::Kind::Number) {
            if (head.value < 1 || head.value > 0xFFFF)
                Fail(head.line,
                     "resource number " + std::to_string(head.value) + " is out of range");
            // A zero number marks a resource that still needs one, which is why 0 is refused
            // above. Every entry therefore leaves here with either a number or a name that is not
            // empty.
            e.number = static_cast<WORD>(head.value);
        } else if (head.kind == Token::Kind::Name || head.kind == Token::Kind::String) {
            if (head.text.empty()) Fail(head.line, "empty resource name");
            e.name = head.text;
        } else {
            Fail(head.line, "expected a resource name or number " + Describe(head));
        }
        const Token type = Next();
        if (type.kind == Token::Kind::Number) {
            if (type.value < 1 || type.value > 0xFFFF) Fail(type.line, "bad resource type");
            e.typeNumber = static_cast<WORD>(type.value);
        } else if (type.kind == Token::Kind::Name) {
            e.typeName = type.text;
        } else {
            Fail(type.line, "expected a resource type " + Describe(type));
        }
        SkipLoadOptions();
        // Empty when the type was given as a number. Such a resource takes the last branch and its
        // file goes in byte for byte, even if the number is that of a bitmap or a dialog.
        const std::string word = Upper(e.typeName);
        if (word == "DIALOG") {
            e.typeName.clear();
            // The platform's type constants are pointers that carry a small number, and the low
            // word takes it out.
            e.typeNumber = LOWORD(reinterpret_cast<std::uintptr_t>(RT_DIALOG));
            e.data = vok::kernel::EncodeDialogTemplate(Dialog(head.line));
        } else if (word == "BITMAP" || word == "ICON") {
            e.typeName.clear();
            e.typeNumber =
                LOWORD(reinterpret_cast<std::uintptr_t>(word == "BITMAP" ? RT_BITMAP : RT_ICON));
            // Remembered before String moves past the file name, so a file that cannot be used is
            // reported at the line that names it.
            const int line = Peek().line;
            const std::string path = Resolve(String("a file name"));
            e.data = word == "BITMAP" ? BitmapResource(path, file_, line)
                                      : IconResource(path, file_, line);
        } else {
            const int line = Peek().line;
            e.data = ReadWholeFile(Resolve(String("a file name")), file_, line);
        }
        stated_.push_back({std::move(e), head.line});
    }

    // Load options are read and dropped. The outer loop runs until a whole pass finds none, so
    // order and repeats do not matter: for "FIXED PRELOAD" the first pass takes FIXED and the
    // second takes PRELOAD.
    void SkipLoadOptions() {
        for (bool again = true; again;) {
            again = false;
            for (const char* option : kLoadOptions) {
                if (IsWord(option)) {
                    Next();
                    again = true;
                }
            }
        }
    }

    std::string Resolve(const std::string& name) {
        std::filesystem::path p(name);
        // Relative names start from the script's folder, not from the folder the tool was started
        // in.
        if (p.is_relative()) p = folder_ / p;
        // Listed as an input, as headers are, so that the dependency file names it and a change to
        // it can cause a rebuild.
        inputs_.push_back(p.string());
        return p.string();
    }

    void StringTable() {
        const int start = Next().line;
        SkipLoadOptions();
        ExpectBegin();
        while (!IsEnd()) {
            const int line = Peek().line;
            // Reported at the STRINGTABLE line, since the end of the script says little about
            // which block was left open.
            if (Peek().kind == Token::Kind::End) Fail(start, "STRINGTABLE is not closed with END");
            const int id = Ranged(0, 0xFFFF, "string id");
            TakePunct(",");
            // Each string becomes an entry of its own with its id as the number. All tables in the
            // script share one type, so an id used in two of them is caught as a duplicate.
            ResourceEntry e;
            e.typeNumber = LOWORD(reinterpret_cast<std::uintptr_t>(RT_STRING));
            e.number = static_cast<WORD>(id);
            const std::string text = String("the string's text");
            e.data.assign(text.begin(), text.end());
            // Finish reads number 0 as "not numbered yet" and would hand this string some free id
            // without a word.
            if (id == 0) Fail(line, "string id 0 cannot be loaded");
            stated_.push_back({std::move(e), line});
        }
        Next();
    }

    DialogTemplate Dialog(int start) {
        DialogTemplate d;
        d.x = Coordinate();
        ExpectPunct(",");
        d.y = Coordinate();
        ExpectPunct(",");
        d.width = Extent();
        ExpectPunct(",");
        d.height = Extent();
        // Kept apart from d.style because "STYLE 0" is a valid choice that must not bring the
        // default back.
        bool styled = false;
        // STYLE, CAPTION and FONT may come in any order or be left out. A repeated statement
        // overwrites the earlier one.
        while (!IsBegin()) {
            if (IsWord("STYLE")) {
                Next();
                d.style = Style(0);
                styled = true;
            } else if (IsWord("CAPTION")) {
                Next();
                d.caption = String("the caption's text");
            } else if (IsWord("FONT")) {
                Next();
                d.fontPoints = Ranged(1, 0xFFFF, "font size");
                ExpectPunct(",");
                d.fontFace = String("the font's face name");
                if (d.fontFace.empty()) Fail("empty font face name");
            } else {
                Fail("expected STYLE, CAPTION, FONT or BEGIN " + Describe(Peek()));
            }
        }
        if (!styled) d.style = kDefaultDialogStyle;
        // Done after the loop, as a STYLE that follows FONT would overwrite the bit. The script
        // does not have to write DS_SETFONT itself.
        if (d.fontPoints != 0) d.style |= DS_SETFONT;
        Next();
        while (!IsEnd()) {
            if (Peek().kind == Token::Kind::End) Fail(start, "dialog is not closed with END");
            d.controls.push_back(Control());
        }
        Next();
        return d;
    }

    std::string ControlText() {
        const Token t = Next();
        if (t.kind == Token::Kind::String) return t.text;
        // A number is turned into text with a "#" in front, so "ICON 12, ..." gives the control
        // the text "#12".
        if (t.kind == Token::Kind::Number) return "#" + std::to_string(t.value);
        Fail(t.line, "expected the control's text " + Describe(t));
    }

    void Rectangle(DialogControl& c, bool sizeIsOptional) {
        c.x = Coordinate();
        ExpectPunct(",");
        c.y = Coordinate();
        // Without a comma after y the size keeps the values DialogControl starts with. Once there
        // is a comma, width and height are both required, so an ICON cannot state a style without
        // also stating its size.
        if (sizeIsOptional && !IsPunct(",")) return;
        ExpectPunct(",");
        c.width = Extent();
        ExpectPunct(",");
        c.height = Extent();
    }

    DialogControl Control() {
        if (IsWord("CONTROL")) return GeneralControl();
        for (const Shorthand& s : kShorthands) {
            if (IsWord(s.keyword)) return ShorthandControl(s);
        }
        const Token& t = Peek();
        // A name and any other token get different messages, as a name here is most likely a
        // misspelt or unsupported control keyword.
        Fail(t.kind == Token::Kind::Name ? "unknown control statement " + t.text
                                         : "expected a control statement " + Describe(t));
    }

    DialogControl GeneralControl() {
        Next();
        DialogControl c;
        c.text = ControlText();
        ExpectPunct(",");
        c.id = ControlId();
        ExpectPunct(",");
        const Token cls = Next();
        if (cls.kind != Token::Kind::String && cls.kind != Token::Kind::Name)
            Fail(cls.line, "expected the control's class " + Describe(cls));
        c.className = cls.text;
        for (const char* known : kKnownClasses) {
            // Known classes are stored in capitals however the script writes them, so "button"
            // becomes "BUTTON". Other class names keep their own spelling.
            if (Upper(c.className) == known) c.className = known;
        }
        if (c.className.empty()) Fail(cls.line, "empty class name");
        ExpectPunct(",");
        // CONTROL has its style before the rectangle and requires it; the shorthand statements
        // have it last and optional.
        c.style = Style(kChildStyle);
        ExpectPunct(",");
        Rectangle(c, false);
        return c;
    }

    DialogControl ShorthandControl(const Shorthand& s) {
        Next();
        DialogControl c;
        c.className = s.className;
        if (s.hasText) {
            c.text = ControlText();
            ExpectPunct(",");
        }
        c.id = ControlId();
        ExpectPunct(",");
        Rectangle(c, s.sizeIsOptional);
        c.style = kChildStyle | s.style;
        // The keyword's own bits are part of the base, so a trailing "NOT WS_TABSTOP" takes a push
        // button out of the tab order.
        if (TakePunct(",")) c.style = Style(c.style);
        return c;
    }

    // ---- numbering and checks

    CompiledScript Finish() {
        // Two passes are needed: all numbers the script gives must be known before any is handed
        // out. With bitmaps A, 2 and B in that order, A gets 1 and B gets 3. In a single pass, B
        // standing before an explicit 2 could take that number first.
        std::map<std::string, std::set<WORD>> numbers;
        std::map<std::string, std::set<std::string>> names;
        for (const Stated& s : stated_) {
            const std::string type = TypeKey(s.entry);
            if (s.entry.number != 0 && !numbers[type].insert(s.entry.number).second)
                Fail(s.line,
                     "duplicate " + Kind(s.entry) + " number " + std::to_string(s.entry.number));
            // Names are compared without regard to case, so "Logo" and "LOGO" of one type clash,
            // but the entry keeps the spelling of the script.
            if (!s.entry.name.empty() && !names[type].insert(Upper(s.entry.name)).second)
                Fail(s.line, "duplicate " + Kind(s.entry) + " name " + s.entry.name);
        }
        CompiledScript out;
        for (Stated& s : stated_) {
            if (s.entry.number == 0) {
                std::set<WORD>& used = numbers[TypeKey(s.entry)];
                // The search starts again from 1 for each named resource and takes the lowest free
                // number of its type, so gaps between explicit numbers are filled.
                WORD n = 1;
                while (used.count(n)) ++n;
                used.insert(n);
                s.entry.number = n;
            }
            out.entries.push_back(std::move(s.entry));
        }
        out.inputs = std::move(inputs_);
        return out;
    }
    // Wording for the duplicate messages only; it plays no part in telling types apart.
    static std::string Kind(const ResourceEntry& e) {
        if (e.typeNumber == LOWORD(reinterpret_cast<std::uintptr_t>(RT_STRING))) return "string";
        return e.typeNumber != 0 ? "resource" : e.typeName;
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::string file_;
    std::vector<std::string> includeFolders_;
    std::filesystem::path folder_;
    std::map<std::string, std::vector<Token>> defines_;
    std::set<std::string> once_;  // files with #pragma once, by SameFileKey
    std::vector<Stated> stated_;
    // Headers and resource files in the order they were met. The script itself is not among them.
    std::vector<std::string> inputs_;
};

}  // namespace

CompiledScript CompileScriptText(const std::string& text, const std::string& file,
                                 const std::vector<std::string>& includeFolders) {
    // The file name need not exist for the text to compile; it serves messages and is the starting
    // point for relative names.
    return Parser(Tokenize(text, file), file, includeFolders).Run();
}

CompiledScript CompileScript(const std::string& path,
                             const std::vector<std::string>& includeFolders) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    // No line of the script can be blamed yet, so this is a plain runtime_error with the path in
    // front.
    if (!ReadFileBytes(path, &bytes, &reason))
        throw std::runtime_error(path + ": cannot read the script: " + reason);
    CompiledScript out =
        CompileScriptText(std::string(bytes.begin(), bytes.end()), path, includeFolders);
    // The parser lists only what the script refers to, so the script is put in front here to be a
    // dependency as well.
    out.inputs.insert(out.inputs.begin(), path);
    return out;
}

}  // namespace vokrc
