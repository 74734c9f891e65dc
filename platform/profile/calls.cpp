// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString on the files of
// the settings folder. Each call reads the file anew: other programs share it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/faults.h"
#include "platform/host.h"
#include "platform/os/file.h"
#include "platform/os/file_lock.h"
#include "platform/os/folder.h"
#include "platform/profile/internal.h"
#include "platform/win16_kernel.h"

namespace {

using namespace vok::profile;

// The file's text; a file that is missing or cannot be read holds nothing.
std::string ReadSettingsText(LPCSTR file) {
    std::string text;
    if (!IsPlainFileName(file)) return text;
    const std::string folder = SettingsFolder();
    if (folder.empty()) return text;
    const Location location = LocateFile(folder, file);
    if (!location.exists || vok::os::ReadWholeFile(location.path, &text) != vok::os::ReadStatus::Ok)
        text.clear();
    return text;
}

int CopyText(LPSTR buffer, int size, std::string_view text) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memmove(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names each followed by a zero, and one more zero at the end. When they do not fit, the last
// one is cut short and still followed by two zeros, as the platform does.
int CopyList(LPSTR buffer, int size, std::string_view list) {
    if (list.size() + 1 <= static_cast<std::size_t>(size)) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<int>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), static_cast<std::size_t>(size - 2));
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The decimal number the text starts with, in 16 bits; 0 when it starts with no digit.
UINT LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::uint32_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    return static_cast<UINT>(n);
}

// Serialises the writers of one settings folder, across processes.
bool LockFolder(const std::string& folder, vok::os::FileLock* lock) {
    return lock->Open(folder + "/.vok-settings.lock", nullptr) &&
           lock->Lock(vok::os::FileLock::Mode::Exclusive, nullptr);
}

bool Write(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr || !IsStorableSection(section) || !IsPlainFileName(file)) return false;
    if (key != nullptr && !IsStorableKey(key)) return false;
    if (key != nullptr && value != nullptr && !IsStorableValue(value)) return false;
    const bool deleting = key == nullptr || value == nullptr;

    const std::string folder = SettingsFolder();
    if (folder.empty()) return false;
    if (deleting && !vok::os::Exists(folder)) return true;  // nothing there to delete
    if (!vok::os::MakeFolders(folder)) return false;
    vok::os::FileLock lock;
    if (!LockFolder(folder, &lock)) return false;

    const Location location = LocateFile(folder, file);
    std::string old;
    std::string target = location.path;
    vok::os::Permissions permissions;  // a new file is the user's alone
    if (location.exists) {
        // What cannot be read cannot be kept: leave it alone.
        if (vok::os::ReadWholeFile(location.path, &old) != vok::os::ReadStatus::Ok) return false;
        // Through a symbolic link, the file it names is replaced.
        if (!vok::os::FindWritableTarget(location.path, &target, &permissions)) return false;
    }
    const std::string updated = EditText(old, section, key, value);
    if (updated == old && (location.exists || deleting)) return true;
    // Under the lock, what a killed writer left beside the file can go (each a partial copy of
    // the settings, the password among them).
    vok::os::RemoveLeftoverTemporaries(target);
    return vok::os::ReplaceFile(target, updated, permissions);
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    const UINT fallback = static_cast<UINT>(defaultValue);
    if (vok::faults::ShouldFail("GetPrivateProfileInt")) return fallback;
    if (section == nullptr || key == nullptr) return fallback;
    try {
        const std::optional<std::string> value = FindValue(ReadSettingsText(file), section, key);
        // An empty value counts as missing, as on the platform.
        if (!value || value->empty()) return fallback;
        return LeadingNumber(*value);
    } catch (...) {
        return fallback;
    }
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
    if (vok::faults::ShouldFail("GetPrivateProfileString")) {
        return CopyText(buffer, size, fallback);
    }
    try {
        const std::string text = ReadSettingsText(file);
        if (section == nullptr) return CopyList(buffer, size, ListSections(text));
        if (key == nullptr) return CopyList(buffer, size, ListKeys(text, section));
        if (const std::optional<std::string> value = FindValue(text, section, key)) {
            return CopyText(buffer, size, *value);
        }
    } catch (...) {
        // Out of memory reading a huge file: as if it were missing.
    }
    return CopyText(buffer, size, fallback);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (vok::faults::ShouldFail("WritePrivateProfileString")) return FALSE;
    bool ok = false;
    try {
        ok = Write(section, key, value, file);
    } catch (...) {
        ok = false;
    }
    // The host hears of it: a browser keeps the file then, a launcher says when it failed.
    if (vok::host::Host* host = vok::host::CurrentHost(); host && file != nullptr) {
        host->SettingsWritten(SettingsFolder() + "/" + file, ok);
    }
    return ok ? TRUE : FALSE;
}
