// Inside the private-profile functions: which file of the folder a name means and how a
// settings file's text is read and edited. The files themselves are read and replaced through
// platform/os.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace vok::profile {

// A file name the program may use: no folder part, nothing that could leave the folder, not
// hidden (the folder's lock and temporary files are).
bool IsPlainFileName(const char* name);
// Section and key names compared as the platform does, ignoring letter case (Windows-1252).
bool SameName(std::string_view a, std::string_view b);

// Where a settings file is: the exact name if present, else an entry of the folder that
// matches it ignoring letter case (an old installation's CONTROL.INI), else the name as given.
struct Location {
    std::string path;
    bool exists = false;
};
Location LocateFile(const std::string& folder, const char* name);

// The text of a settings file. Lines end in CR LF or LF; sections are "[name]", keys
// "name=value", ';' starts a comment; any other line is kept as it is and otherwise ignored.
// The value of the first matching key of the first matching section that has it, trimmed of
// blanks and of one pair of enclosing double quotes.
std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key);
// Names, each followed by a zero: the keys of a section, or the sections of the file.
std::string ListKeys(std::string_view text, std::string_view section);
std::string ListSections(std::string_view text);
// The file's text after setting a key (value null: deleting it; key null: deleting the
// section). Every line not changed keeps its bytes; new lines take the file's line ending.
std::string EditText(std::string_view text, std::string_view section, const char* key,
                     const char* value);
// A value as it is written to the file, so that FindValue gives it back unchanged.
std::string EncodeValue(std::string_view value);
// Names and values the file format can hold such that they are read back as written.
bool IsStorableSection(std::string_view name);
bool IsStorableKey(std::string_view name);
bool IsStorableValue(std::string_view value);

}  // namespace vok::profile
