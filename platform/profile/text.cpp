// The text of a settings file: lines classified once, then looked up or edited so that every
// line not touched keeps its bytes.
#include <vector>

#include "platform/kernel/charset.h"
#include "platform/profile/internal.h"

namespace vok::profile {
namespace {

// Blanks around names and values. Ctrl+Z ends old DOS files and is ignored there too.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Letter case in Windows-1252, as the platform compares names.
unsigned char Fold(unsigned char c) {
    return vok::kernel::LowerChar(c);
}

enum class Kind { Blank, Comment, Section, Key, Other };

struct Line {
    std::size_t begin = 0;  // first byte of the line
    std::size_t end = 0;    // end of its text, line ending excluded
    std::size_t next = 0;   // start of the next line
    Kind kind = Kind::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueBegin = 0;  // key lines: where the value starts, after '=' and blanks
    std::string_view rawValue;   // key lines: everything after '='
};

void Classify(std::string_view text, Line& line) {
    std::string_view s = text.substr(line.begin, line.end - line.begin);
    if (line.begin == 0 && s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);  // UTF-8 mark
    std::string_view t = Trim(s);
    if (t.empty()) {
        line.kind = Kind::Blank;
    } else if (t.front() == ';') {
        line.kind = Kind::Comment;
    } else if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close == std::string_view::npos) return;
        line.kind = Kind::Section;
        line.name = Trim(t.substr(1, close - 1));
    } else if (const std::size_t eq = t.find('='); eq != std::string_view::npos) {
        line.name = Trim(t.substr(0, eq));
        if (line.name.empty()) return;
        line.kind = Kind::Key;
        std::size_t v = static_cast<std::size_t>(t.data() - text.data()) + eq + 1;
        line.rawValue = text.substr(v, line.end - v);
        while (v < line.end && IsBlank(text[v])) ++v;
        line.valueBegin = v;
    }
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            line.end = line.next = text.size();
        } else {
            line.end = nl > pos && text[nl - 1] == '\r' ? nl - 1 : nl;
            line.next = nl + 1;
        }
        Classify(text, line);
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// New lines take the ending of the file's first line; a file without one gets CR LF.
std::string_view LineEnding(std::string_view text) {
    const std::size_t nl = text.find('\n');
    if (nl != std::string_view::npos && (nl == 0 || text[nl - 1] != '\r')) return "\n";
    return "\r\n";
}

std::string DecodeValue(std::string_view raw) {
    raw = Trim(raw.substr(0, raw.find('\0')));
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        raw = raw.substr(1, raw.size() - 2);
    }
    return std::string(raw);
}

// Appends name and its zero unless an equal name is already listed.
void AddName(std::string& list, std::vector<std::string_view>& seen, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return;
    for (std::string_view s : seen) {
        if (SameName(s, name)) return;
    }
    seen.push_back(name);
    list.append(name);
    list.push_back('\0');
}

// Copies the lines of text for which keep() holds.
template <class Keep>
std::string KeepLines(std::string_view text, const std::vector<Line>& lines, Keep keep) {
    std::string out;
    out.reserve(text.size());
    bool inSection = false;
    for (const Line& line : lines) {
        if (keep(line, inSection)) out.append(text.substr(line.begin, line.next - line.begin));
    }
    return out;
}

std::string DeleteSection(std::string_view text, std::string_view section) {
    return KeepLines(text, SplitLines(text), [&](const Line& line, bool& inSection) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        return !inSection;
    });
}

std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key) {
    return KeepLines(text, SplitLines(text), [&](const Line& line, bool& inSection) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        return !(inSection && line.kind == Kind::Key && SameName(line.name, key));
    });
}

std::string SetKey(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const std::string_view eol = LineEnding(text);
    const std::string encoded = EncodeValue(value);
    std::string out;

    bool inSection = false;
    for (const Line& line : lines) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        if (inSection && line.kind == Kind::Key && SameName(line.name, key)) {
            if (DecodeValue(line.rawValue) == value) return std::string(text);
            // Replaced in place: the key's spelling and spacing stay, the value changes.
            out.append(text.substr(0, line.valueBegin)).append(encoded);
            return out.append(text.substr(line.end));
        }
    }

    std::string entry = std::string(key) + "=" + encoded + std::string(eol);
    for (std::size_t h = 0; h < lines.size(); ++h) {
        if (lines[h].kind != Kind::Section || !SameName(lines[h].name, section)) continue;
        // After the section's last line that is not blank, so blank separators stay below.
        std::size_t last = h;
        for (std::size_t k = h + 1; k < lines.size() && lines[k].kind != Kind::Section; ++k) {
            if (lines[k].kind != Kind::Blank) last = k;
        }
        const Line& at = lines[last];
        out.append(text.substr(0, at.next));
        if (at.next == at.end) out.append(eol);  // the file's last line had no ending
        return out.append(entry).append(text.substr(at.next));
    }

    out.append(text);
    if (!lines.empty()) {
        if (lines.back().next == lines.back().end) out.append(eol);
        if (lines.back().kind != Kind::Blank) out.append(eol);
    }
    out.append("[").append(section).append("]").append(eol);
    return out.append(entry);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        if (inSection && line.kind == Kind::Key && SameName(line.name, key)) {
            return DecodeValue(line.rawValue);
        }
    }
    return std::nullopt;
}

std::string ListKeys(std::string_view text, std::string_view section) {
    std::string list;
    std::vector<std::string_view> seen;
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        if (line.kind == Kind::Section) inSection = SameName(line.name, section);
        if (inSection && line.kind == Kind::Key) AddName(list, seen, line.name);
    }
    return list;
}

std::string ListSections(std::string_view text) {
    std::string list;
    std::vector<std::string_view> seen;
    for (const Line& line : SplitLines(text)) {
        if (line.kind == Kind::Section) AddName(list, seen, line.name);
    }
    return list;
}

std::string EditText(std::string_view text, std::string_view section, const char* key,
                     const char* value) {
    if (key == nullptr) return DeleteSection(text, section);
    if (value == nullptr) return DeleteKey(text, section, key);
    return SetKey(text, section, key, value);
}

std::string EncodeValue(std::string_view value) {
    const bool blankEdge = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (!blankEdge && !quoted) return std::string(value);
    // Built by appending: GCC 12 at -O3 sees overlapping copies in "\"" + std::string + "\"".
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

bool IsStorableSection(std::string_view name) {
    return !name.empty() && Trim(name) == name &&
           name.find_first_of("]\r\n") == std::string_view::npos;
}

bool IsStorableKey(std::string_view name) {
    return !name.empty() && Trim(name) == name && name.front() != '[' && name.front() != ';' &&
           name.find_first_of("=\r\n") == std::string_view::npos;
}

bool IsStorableValue(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace vok::profile
