#include "app/win32/system.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/os/win32/wide.h"

namespace vok::app::win32 {
namespace {

using os::win32::Narrow;
using os::win32::Wide;

// A saver is a windowed program: the handle is there when its starter gave one.
bool Write(DWORD which, const std::string& text) {
    HANDLE out = GetStdHandle(which);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

}  // namespace

std::vector<std::string> CommandLineWords() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; words != nullptr && i < count; ++i) out.push_back(Narrow(words[i]));
    if (words != nullptr) LocalFree(words);
    return out;
}

void Tell(const std::string& text, bool alert) {
    if (Write(STD_ERROR_HANDLE, "vok: " + text + "\n") || !alert) return;
    MessageBoxW(nullptr, Wide(text).c_str(), L"Vok", MB_OK | MB_ICONERROR);
}

void Print(const std::string& text) {
    if (!Write(STD_OUTPUT_HANDLE, text))
        MessageBoxW(nullptr, Wide(text).c_str(), L"Vok", MB_OK | MB_ICONINFORMATION);
}

}  // namespace vok::app::win32
