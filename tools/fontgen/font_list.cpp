/*
 * Turns a text file into font specs, one per line and in the file's order. Each line loses its
 * comment, is split at white space and has its fields checked from left to right. The first bad
 * field throws through Fail, so a caller gets a complete list or none.
 */
#include "tools/fontgen/font_list.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fontgen {
namespace {

// Cell metrics beyond these cannot be right for a screen font and would only hide a typo.
constexpr int kMaxPixels = 64;

[[noreturn]] void Fail(const std::filesystem::path& file, int line, const std::string& what) {
    throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

// Takes the next word as a whole number from low to kMaxPixels. stoi stops at the first odd
// character, so "12px" uses 2 of 4 characters and is refused; a word it throws on, even for
// overflow, counts as 0 used and is refused too.
int ReadNumber(std::istringstream& in, const char* field, int low,
               const std::filesystem::path& file, int line) {
    std::string word;
    if (!(in >> word)) Fail(file, line, std::string("missing ") + field);
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size()) Fail(file, line, std::string(field) + " is not a number: " + word);
    if (value < low || value > kMaxPixels) {
        Fail(file, line,
             std::string(field) + " out of range " + std::to_string(low) + ".." +
                 std::to_string(kMaxPixels) + ": " + word);
    }
    return value;
}

// The name goes into generated C++ source, hence letters, digits and underscores with no leading
// digit. The casts matter because the ctype functions are undefined for negative char values.
bool IsIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace

std::vector<FontSpec> ReadFontList(const std::filesystem::path& listFile) {
    std::ifstream in(listFile);
    if (!in) throw std::runtime_error(listFile.string() + ": cannot be read");
    std::vector<FontSpec> fonts;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // Without a '#', find gives npos and substr keeps the whole line.
        text = text.substr(0, text.find('#'));
        std::istringstream fields(text);
        FontSpec spec;
        std::string file;
        if (!(fields >> spec.name)) continue;  // blank or comment line
        if (!IsIdentifier(spec.name)) Fail(listFile, line, "bad font name: " + spec.name);
        if (!(fields >> file)) Fail(listFile, line, "missing font file");
        // An absolute path on the right of / replaces the folder.
        spec.file = listFile.parent_path() / file;
        spec.pixelsPerEm = ReadNumber(fields, "pixels per em", 1, listFile, line);
        spec.ascent = ReadNumber(fields, "ascent", 1, listFile, line);
        spec.descent = ReadNumber(fields, "descent", 0, listFile, line);
        std::string extra;
        if (fields >> extra) Fail(listFile, line, "unexpected field: " + extra);
        fonts.push_back(spec);
    }
    if (fonts.empty()) throw std::runtime_error(listFile.string() + ": lists no font");
    return fonts;
}

}  // namespace fontgen
