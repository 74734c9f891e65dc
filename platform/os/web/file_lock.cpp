// Locks on files in a page: one program runs in it at a time, so a lock is always had. The
// lock file is not made; it would only show in the folder's listing.
#include "platform/os/file_lock.h"

namespace vok::os {

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

FileLock::~FileLock() {
    Close();
}

bool FileLock::Open(const std::string&, std::string*) {
    handle_ = 0;
    return true;
}

bool FileLock::Lock(Mode, std::string*) {
    return IsOpen();
}

FileLock::Attempt FileLock::TryLockExclusive(std::string*) {
    return IsOpen() ? Attempt::Taken : Attempt::Failed;
}

void FileLock::Close() {
    handle_ = -1;
}

}  // namespace vok::os
