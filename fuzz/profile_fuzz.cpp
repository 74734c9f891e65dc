// Settings-file text: an edit keeps every line it does not touch, byte for byte, and what it
// wrote reads back. Input: one byte choosing the edit, section, key and value (each cut at its
// first zero, as the C calls pass them), then the file's text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile/internal.h"

namespace {

using namespace vok::profile;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string CString(std::string s) {
    return s.substr(0, s.find('\0'));
}

// Lines with their endings; the last one may have none.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::size_t n = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(0, n));
        text.remove_prefix(n);
    }
    return lines;
}

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t zero = list.find('\0', at);
        names.push_back(list.substr(at, zero - at));
        at = zero + 1;
    }
    return names;
}

bool Listed(const std::string& list, std::string_view name) {
    for (const std::string& n : Names(list))
        if (SameName(n, name)) return true;
    return false;
}

// A deletion only drops lines: the result is the old text with some whole lines left out.
void CheckOnlyDropped(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> old = Lines(before), now = Lines(after);
    std::size_t j = 0;
    for (std::size_t i = 0; i < old.size() && j < now.size(); ++i) {
        if (old[i] == now[j]) ++j;
    }
    Check(j == now.size());
}

// Setting a key changes one line's value in place, or adds at most a line ending, a blank line,
// a section line and the key's line; every other line is kept as it was.
void CheckSetKeeps(std::string_view before, std::string_view after) {
    if (before == after) return;
    const std::vector<std::string_view> old = Lines(before), now = Lines(after);
    std::size_t i = 0, j = 0, added = 0, replaced = 0;
    while (i < old.size()) {
        Check(j < now.size());
        if (old[i] == now[j]) {
            ++i, ++j;
            continue;
        }
        // The file's last line gets the ending it lacked.
        if (i + 1 == old.size() && old[i].back() != '\n' && now[j].starts_with(old[i]) &&
            (now[j].size() == old[i].size() + 1 || now[j].size() == old[i].size() + 2) &&
            now[j].back() == '\n') {
            ++i, ++j;
            continue;
        }
        // The value replaced in place: the key and the blanks after '=' stay (CRs among them
        // may then stand before the line feed), and so does the line feed.
        const std::size_t eq = old[i].find('=');
        if (replaced == 0 && added == 0 && eq != std::string_view::npos &&
            now[j].substr(0, eq + 1) == old[i].substr(0, eq + 1) &&
            now[j].ends_with('\n') == old[i].ends_with('\n')) {
            ++replaced, ++i, ++j;
            continue;
        }
        ++added, ++j;
    }
    added += now.size() - j;
    Check(replaced + added > 0);
    Check(replaced == 0 || added == 0);
    Check(added <= 3);
}

// Every key other than the one edited keeps its value. Bounded, so that a file of a thousand
// sections still runs fast.
void CheckOthersKept(const std::string& before, const std::string& after,
                     const std::string& sections, std::string_view section, std::string_view key,
                     bool wholeSection) {
    int checks = 0, visited = 0;
    for (const std::string& s : Names(sections)) {
        if (++visited > 2) return;
        const bool edited = SameName(s, section);
        if (edited && wholeSection) continue;
        for (const std::string& k : Names(ListKeys(before, s))) {
            if (edited && SameName(k, key)) continue;
            if (++checks > 2) return;
            Check(FindValue(after, s, k) == FindValue(before, s, k));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int edit = in.ConsumeIntegralInRange(0, 2);
    const std::string section = CString(in.ConsumeRandomLengthString(64));
    const std::string key = CString(in.ConsumeRandomLengthString(64));
    const std::string value = CString(in.ConsumeRandomLengthString(64));
    const std::string text = in.ConsumeRemainingBytesAsString();

    // The reads on their own, on any text.
    const std::string sections = ListSections(text);
    const std::string keys = ListKeys(text, section);
    const std::optional<std::string> old = FindValue(text, section, key);
    Check(!old || Listed(keys, key));

    // Only what the write call accepts reaches the editor.
    if (!IsStorableSection(section)) return 0;
    if (edit == 0) {
        if (!IsStorableKey(key) || !IsStorableValue(value)) return 0;
        const std::string after = EditText(text, section, key.c_str(), value.c_str());
        CheckSetKeeps(text, after);
        Check(FindValue(after, section, key) == value);
        CheckOthersKept(text, after, sections, section, key, false);
        // Writing the same value again changes nothing.
        Check(EditText(after, section, key.c_str(), value.c_str()) == after);
    } else if (edit == 1) {
        if (!IsStorableKey(key)) return 0;
        const std::string after = EditText(text, section, key.c_str(), nullptr);
        CheckOnlyDropped(text, after);
        Check(!FindValue(after, section, key));
        CheckOthersKept(text, after, sections, section, key, false);
    } else {
        const std::string after = EditText(text, section, nullptr, nullptr);
        CheckOnlyDropped(text, after);
        Check(!Listed(ListSections(after), section));
        Check(ListKeys(after, section).empty());
        CheckOthersKept(text, after, sections, section, "", true);
    }
    return 0;
}
