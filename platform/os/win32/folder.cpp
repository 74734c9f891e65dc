// Folders on Windows, with both separators taken, as the system takes them.
#include "platform/os/folder.h"

#include <windows.h>

#include "platform/os/win32/wide.h"

namespace vok::os {

using win32::Wide;

bool EntryExists(const std::string& path) {
    // The attributes are those of a link itself, not of its target, so a link that leads nowhere
    // still counts.
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Exists(const std::string& path) {
    // Opening follows links, so a link that leads nowhere fails here.
    HANDLE h =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Folders get this far too: CreateFileW opens them only with FILE_FLAG_BACKUP_SEMANTICS.
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
    names->clear();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    // A drive's root has no "." entry, so an empty one matches nothing; that is a good listing
    // with no names. Other errors are failures.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names->push_back(win32::Narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // The parts after the root: a drive ("C:\"), a share ("\\server\share\") or nothing.
    std::size_t from = 0;
    if (folder.size() >= 2 && folder[1] == ':') {
        from = 2;
    } else if (folder.rfind("\\\\", 0) == 0 || folder.rfind("//", 0) == 0) {
        // Skips the server, then the share: for "\\server\share\a" the first search stops at 8,
        // the second at 14, and the loop makes only the part ending in "a".
        from = folder.find_first_of("/\\", 2);
        if (from != std::string::npos) from = folder.find_first_of("/\\", from + 1);
        // With nothing after the share the loop has no part to make and only the final check runs.
        // Left at npos, from + 1 would wrap round to 0.
        if (from == std::string::npos) from = folder.size();
    }
    // For "C:\a\b" from is 2, so the cuts come at 4 and 6, making "C:\a" and then "C:\a\b".
    for (std::size_t pos = from + 1; pos <= folder.size(); ++pos) {
        if (pos < folder.size() && folder[pos] != '/' && folder[pos] != '\\') continue;
        const std::string part = folder.substr(0, pos);
        if (part.size() <= from || part.back() == ':') continue;
        if (!CreateDirectoryW(Wide(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    // ERROR_ALREADY_EXISTS is also the answer when a file has that name, so the whole path is
    // checked to be a folder.
    const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace vok::os
