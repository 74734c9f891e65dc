// Paths and texts cross the Win32 boundary in UTF-16; the platform keeps them in UTF-8.
#pragma once

#include <string>

namespace vok::os::win32 {

std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
// The system's words for its last error, in UTF-8.
std::string LastErrorText();

}  // namespace vok::os::win32
