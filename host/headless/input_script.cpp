/*
 * Turns a text script into a list of timed events. ReadInputScript loads the file and puts its
 * path before any message; ParseInputScript walks the lines and hands each to LineParser, which
 * checks a line before adding its events, stamped with the line's time. The list is then sorted by
 * time and given out, so a caller gets the whole script or nothing. The first bad line stops the
 * work, and its number travels back with the message.
 */
#include "host/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "host/common/key_events.h"
#include "host/headless/keyboard.h"

namespace vok::headless {
namespace {

using Type = host::Event::Type;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Takes the next word off rest, and gives an empty one when only blanks are left, which is how
// Parse sees the end of a line. The result points into the caller's text and must not outlive it.
std::string_view NextWord(std::string_view* rest) {
    *rest = SkipBlanks(*rest);
    std::size_t n = 0;
    while (n < rest->size() && !IsBlank((*rest)[n])) ++n;
    const std::string_view word = rest->substr(0, n);
    rest->remove_prefix(n);
    return word;
}

// A comment starts at a # that begins the line or follows a blank.
std::string_view WithoutComment(std::string_view line) {
    // A # inside a word stays: in "a#b # note" only the second one starts the comment.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for most negative values, which a plain char above 0x7F can
               // be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A word of the line as the message quotes it; a long one (a binary file's line, say) is cut.
std::string Quoted(std::string_view s) {
    // Counts bytes of the script; Printable can turn each into four characters, so the quoted text
    // may reach 160.
    constexpr std::size_t kLongest = 40;
    const bool cut = s.size() > kLongest;
    // Appended, not "\"" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
    std::string quoted(1, '"');
    quoted += Printable(cut ? s.substr(0, kLongest) : s);
    quoted += cut ? "...\"" : "\"";
    return quoted;
}

class LineParser {
  public:
    LineParser(int width, int height, std::vector<ScriptedEvent>* out)
        : width_(width), height_(height), out_(out) {}

    // Gives an empty text on success, else what is wrong with the line.
    std::string Parse(std::string_view line) {
        std::string_view rest = line;
        const std::string_view at = NextWord(&rest);
        if (at.empty() || at.front() == '#') return {};
        if (!ParseSeconds(at, &time_)) return "bad time " + Quoted(at) + " (seconds, e.g. 1.5)";
        const std::string_view name = NextWord(&rest);
        // Comes before the comment is cut off, since a # belongs to the text: "2 type C# # 1"
        // types all of "C# # 1". Blanks at the end are typed too, those before the text are not.
        if (SameWord(name, "type")) return TypeText(SkipBlanks(rest));
        rest = WithoutComment(rest);
        std::vector<std::string_view> args;
        for (std::string_view w = NextWord(&rest); !w.empty(); w = NextWord(&rest))
            args.push_back(w);
        // Reached by a time alone, such as "1.5", and by a time followed only by a comment.
        if (name.empty() || name.front() == '#') return "missing event after the time";
        if (SameWord(name, "move")) return Move(args);
        if (SameWord(name, "click")) return Click(args);
        if (SameWord(name, "key")) return Key(args);
        return "unknown event " + Quoted(name) + " (move, click, key or type)";
    }

  private:
    // Writes x and y before the range check, so callers drop their event on a problem. "-1" is a
    // number and is reported as off the screen, not as a bad X.
    std::string Position(std::string_view xs, std::string_view ys, int* x, int* y) {
        auto number = [](std::string_view s, int* v) {
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
            // from_chars stops at the first character that does not fit, so without the test of
            // end "12px" would pass as 12.
            return ec == std::errc() && end == s.data() + s.size();
        };
        if (!number(xs, x)) return "bad X " + Quoted(xs) + " (a whole number of pixels)";
        if (!number(ys, y)) return "bad Y " + Quoted(ys) + " (a whole number of pixels)";
        if (*x < 0 || *x >= width_) {
            return "X " + std::to_string(*x) + " is off the screen (0.." +
                   std::to_string(width_ - 1) + ")";
        }
        if (*y < 0 || *y >= height_) {
            return "Y " + std::to_string(*y) + " is off the screen (0.." +
                   std::to_string(height_ - 1) + ")";
        }
        return {};
    }

    void Add(const host::Event& e,
             ScriptedEvent::Position position = ScriptedEvent::Position::AsGiven) {
        out_->push_back({time_, e, position});
    }

    std::string Move(const std::vector<std::string_view>& args) {
        if (args.size() != 2) return "move needs X and Y";
        host::Event e;
        e.type = Type::MouseMove;
        if (auto problem = Position(args[0], args[1], &e.x, &e.y); !problem.empty()) return problem;
        Add(e);
        return {};
    }

    std::string Click(const std::vector<std::string_view>& args) {
        if (args.size() != 2 && args.size() != 3) return "click needs X and Y, and maybe a button";
        host::Event e;
        if (auto problem = Position(args[0], args[1], &e.x, &e.y); !problem.empty()) return problem;
        if (args.size() == 3) {
            if (SameWord(args[2], "left")) {
                e.button = host::MouseButton::Left;
            } else if (SameWord(args[2], "right")) {
                e.button = host::MouseButton::Right;
            } else if (SameWord(args[2], "middle")) {
                e.button = host::MouseButton::Middle;
            } else {
                return "unknown button " + Quoted(args[2]) + " (left, right or middle)";
            }
        }
        // The three events share the line's time and rely on the stable sort to stay in this
        // order. The host drops the move if the cursor is already there, and puts the release
        // where the cursor is by then, which matters when the program warps it on the press.
        e.type = Type::MouseMove;
        Add(e, ScriptedEvent::Position::MoveUnlessThere);
        e.type = Type::ButtonDown;
        Add(e);
        e.type = Type::ButtonUp;
        Add(e, ScriptedEvent::Position::AtCursor);
        return {};
    }

    std::string Key(const std::vector<std::string_view>& args) {
        if (args.size() != 1) return "key needs one key name, e.g. Enter or Alt+F4";
        KeyPress press;
        if (!ParseKeyName(args[0], &press)) return "unknown key " + Quoted(args[0]);
        for (const host::Event& e : PressEvents(press)) Add(e);
        return {};
    }

    std::string TypeText(std::string_view text) {
        if (text.empty()) return "type needs text";
        std::string characters, problem;
        // The whole text is converted before the first Add, so a text that fails adds no events.
        if (!common::ToWindows1252(text, &characters, &problem)) return problem;
        for (char c : characters) {
            // The cast keeps codes from 0x80 up positive where char is signed.
            for (const host::Event& e : TypeEvents(static_cast<unsigned char>(c))) Add(e);
        }
        return {};
    }

    int width_;
    int height_;
    std::vector<ScriptedEvent>* out_;
    std::uint32_t time_ = 0;
};

}  // namespace

// Reads seconds with at most three decimals as whole milliseconds: "1.5" gives 1500, "2.05" gives
// 2050 and ".5" gives 500. Signs, "1." and a lone dot are refused, and ms is written only on
// success.
bool ParseSeconds(std::string_view text, std::uint32_t* ms) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view part =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() && part.empty()) return false;
    if (!digits(whole) || !digits(part) || part.size() > 3) return false;
    if (dot != std::string_view::npos && part.empty()) return false;
    std::uint64_t value = 0;
    for (char c : whole) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested at each digit, so a long row of digits cannot overflow value. The largest time
        // accepted, 4000000.999, is 4000000999 ms and fits 32 bits.
        if (value > 4000000) return false;  // beyond what a 32-bit millisecond clock holds
    }
    value *= 1000;
    std::uint64_t scale = 100;
    for (char c : part) value += static_cast<std::uint64_t>(c - '0') * scale, scale /= 10;
    *ms = static_cast<std::uint32_t>(value);
    return true;
}

// Keeps printable ASCII and writes any other byte as four characters: a tab becomes \x09.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return out;
}

bool ParseInputScript(std::string_view text, int width, int height,
                      std::vector<ScriptedEvent>* events, ScriptError* error) {
    std::vector<ScriptedEvent> parsed;
    LineParser parser(width, height, &parsed);
    int number = 0;
    while (!text.empty()) {
        ++number;
        // The last line may lack its newline: find then gives npos, and the two min calls hold the
        // counts to what is left. A newline at the very end does not start another line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // With CRLF line ends the return would otherwise stick to the last word, and "move 1 2"
        // would fail on its Y.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::string problem = parser.Parse(line); !problem.empty()) {
            *error = {number, problem};
            return false;
        }
    }
    // Stable, because events of one time must keep the script's order, such as a click's press
    // before its release.
    std::stable_sort(
        parsed.begin(), parsed.end(),
        [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
    *events = std::move(parsed);
    return true;
}

bool ReadInputScript(const std::string& path, int width, int height,
                     std::vector<ScriptedEvent>* events, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = Printable(path) + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    // fread gives 0 both at the end and on an error. On Linux a directory can be opened for
    // reading and fails only in the read.
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int reason = errno;
    std::fclose(file);
    if (failed) {
        *error = Printable(path) + ": " + std::strerror(reason);
        return false;
    }
    ScriptError problem;
    if (!ParseInputScript(text, width, height, events, &problem)) {
        *error = Printable(path) + ":" + std::to_string(problem.line) + ": " + problem.message;
        return false;
    }
    return true;
}

}  // namespace vok::headless
