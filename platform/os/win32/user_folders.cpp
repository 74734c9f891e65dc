// The user's folders on Windows: the roaming application data folder for settings, the
// temporary folder for a run's files.
#include "platform/os/user_folders.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include "platform/os/win32/wide.h"

namespace vok::os {
namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
    return folder + "\\" + name;
}

// Programs' folders there carry their names as they are written: "Vok", not "vok".
std::string DisplayName(std::string program) {
    if (!program.empty() && program[0] >= 'a' && program[0] <= 'z') program[0] -= 'a' - 'A';
    return program;
}

}  // namespace

std::string EnvironmentVariable(const char* name) {
    const std::wstring wide = win32::Wide(name);
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    value.resize(got);
    return win32::Narrow(value);
}

std::string UserConfigFolder(const std::string& program) {
    std::string appData = EnvironmentVariable("APPDATA");
    if (appData.empty()) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
            appData = win32::Narrow(path);
    }
    if (appData.empty()) return {};
    return Join(appData, DisplayName(program));
}

std::string RuntimeFolder(std::string* problem) {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    if (n == 0 || n > MAX_PATH) {
        *problem = "no temporary folder: " + win32::LastErrorText();
        return {};
    }
    std::string folder = win32::Narrow(std::wstring(path, n));
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace vok::os
