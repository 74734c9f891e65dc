// Whole files on Windows: read only when a plain disk file is there, and replaced by
// ReplaceFileW (or MoveFileExW with write-through when there is nothing to replace) from a
// temporary file flushed to the disk first.
#include "platform/os/file.h"

#include <windows.h>
// The system names its own call so, as a macro for ReplaceFileW; ours is the one defined here.
#undef ReplaceFile

#include <random>
#include <vector>

#include "platform/os/win32/wide.h"

namespace vok::os {
namespace {

using win32::Wide;

constexpr int kTemporaryLetters = 6;
constexpr int kTemporaryTries = 100;

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool Close() {
        const bool ok = h_ == INVALID_HANDLE_VALUE || CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE h_;
};

bool WriteAll(HANDLE h, std::string_view text) {
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(h, text.data(), chunk, &written, nullptr) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

std::size_t NameStart(const std::string& path) {
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? 0 : sep + 1;
}

bool IsTemporaryOf(const std::string& name, const std::string& base) {
    const std::string prefix = "." + base + ".";
    if (name.size() != prefix.size() + kTemporaryLetters ||
        CompareStringOrdinal(Wide(name.substr(0, prefix.size())).c_str(), -1, Wide(prefix).c_str(),
                             -1, TRUE) != CSTR_EQUAL) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

std::string RandomLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}() ^ GetCurrentProcessId() ^ GetTickCount()};
    std::string s;
    for (int i = 0; i < kTemporaryLetters; ++i) s += kLetters[random() % (sizeof kLetters - 1)];
    return s;
}

}  // namespace

ReadStatus ReadWholeFile(const std::string& path, std::string* text) {
    text->clear();
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Ok()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? ReadStatus::Missing
                   : ReadStatus::Unreadable;  // a folder is refused with access denied
    }
    // A pipe or a device in the file's place could block or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return ReadStatus::Unreadable;
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr)) {
            text->clear();
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        text->append(chunk, n);
    }
    return ReadStatus::Ok;
}

bool FindWritableTarget(const std::string& path, std::string* target, Permissions* permissions) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
    // The access the user has: opened for writing without changing it.
    Handle probe(CreateFileW(Wide(path).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.Ok()) return false;
    *target = path;
    // ReplaceFileW keeps the replaced file's attributes and access rights itself.
    *permissions = Permissions{};
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view text, const Permissions&) {
    const std::size_t start = NameStart(path);
    const std::string folder = path.substr(0, start);
    const std::string base = path.substr(start);
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryTries && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = Wide(folder + "." + base + "." + RandomLetters());
        // Hidden while it is written, as the dot hides it elsewhere.
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    Handle file(h);
    if (!file.Ok()) return false;
    bool ok = WriteAll(file.get(), text) && FlushFileBuffers(file.get()) != 0;
    ok = file.Close() && ok;
    if (ok) ok = SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
    const std::wstring wide = Wide(path);
    if (ok) {
        // ReplaceFileW keeps the old file's attributes and access rights; with no old file there
        // is nothing to replace, and the move puts the new one in its place.
        ok = ReplaceFileW(wide.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                          nullptr, nullptr) != 0 ||
             MoveFileExW(temp.c_str(), wide.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const std::size_t start = NameStart(path);
    const std::string folder = path.substr(0, start);
    const std::string base = path.substr(start);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "." + base + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> leftovers;
    do {
        // Only plain files of ours: a link or a folder of that name is someone else's.
        const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        const std::string name = win32::Narrow(found.cFileName);
        if ((found.dwFileAttributes & notPlain) == 0 && IsTemporaryOf(name, base))
            leftovers.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::string& name : leftovers) {
        const std::wstring leftover = Wide(folder + name);
        SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(leftover.c_str());
    }
}

}  // namespace vok::os
