// File locks with LockFileEx on the file's first byte: the lock belongs to the open handle, so
// closing it lets go.
#include "platform/os/file_lock.h"

#include <windows.h>

#include "platform/os/win32/wide.h"

namespace vok::os {
namespace {

HANDLE AsHandle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

void Tell(std::string* error) {
    if (error != nullptr) *error = win32::LastErrorText();
}

// A handle's locks stack instead of changing mode, so the one held goes first (as flock's
// change of mode also lets go before it takes the new one).
void Unlock(HANDLE h) {
    OVERLAPPED at{};
    UnlockFileEx(h, 0, 1, 0, &at);
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

FileLock::~FileLock() {
    Close();
}

bool FileLock::Open(const std::string& path, std::string* error) {
    Close();
    // The link itself is opened, so that it can be seen and refused.
    HANDLE h =
        CreateFileW(win32::Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Tell(error);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        CloseHandle(h);
        if (error != nullptr) *error = "a link or a folder is in the lock file's place";
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

bool FileLock::Lock(Mode mode, std::string* error) {
    Unlock(AsHandle(handle_));
    OVERLAPPED at{};
    const DWORD flags = mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (LockFileEx(AsHandle(handle_), flags, 0, 1, 0, &at)) return true;
    Tell(error);
    return false;
}

FileLock::Attempt FileLock::TryLockExclusive(std::string* error) {
    Unlock(AsHandle(handle_));
    OVERLAPPED at{};
    if (LockFileEx(AsHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at)) {
        return Attempt::Taken;
    }
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
        return Attempt::Busy;
    Tell(error);
    return Attempt::Failed;
}

void FileLock::Close() {
    if (handle_ >= 0) CloseHandle(AsHandle(handle_));
    handle_ = -1;
}

}  // namespace vok::os
