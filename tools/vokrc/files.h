// Files a script names, read and checked; a problem is reported at the script's line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vokrc {

// The bytes of a regular file; false with the reason (the system's, or that the name holds a
// NUL, or names a folder, a device or a pipe) when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* reason);
// The same, a failure reported as "script:line: cannot read "path": reason".
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& script,
                                        int line);
// The device-independent bitmap of a .bmp file: the file without its 14-byte header.
std::vector<std::uint8_t> BitmapResource(const std::string& path, const std::string& script,
                                         int line);
// The 32 x 32 image of an .ico file (header, colour table, colour rows, transparency rows).
std::vector<std::uint8_t> IconResource(const std::string& path, const std::string& script,
                                       int line);

}  // namespace vokrc
