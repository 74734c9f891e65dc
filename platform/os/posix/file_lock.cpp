// File locks with flock: the lock belongs to the open file, so closing it lets go.
#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vok::os {
namespace {

// Reads errno, so it has to run straight after the failed call, before another call can overwrite
// it.
void Tell(std::string* error) {
    if (error != nullptr) *error = std::strerror(errno);
}

// A signal can break off a waiting flock with EINTR; the wait then starts again, so callers see
// only real outcomes.
int Flock(int fd, int operation) {
    int result;
    do {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    // With -1 here, the moved-from object's destructor closes nothing and the lock stays held.
    other.handle_ = -1;
}

FileLock::~FileLock() {
    Close();
}

bool FileLock::Open(const std::string& path, std::string* error) {
    Close();
    int fd;
    do {
        // A link as the last name is refused, and a program started by exec does not inherit the
        // descriptor, which would keep the lock alive.
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Tell(error);
        return false;
    }
    handle_ = fd;
    return true;
}

bool FileLock::Lock(Mode mode, std::string* error) {
    if (Flock(static_cast<int>(handle_), mode == Mode::Shared ? LOCK_SH : LOCK_EX) == 0)
        return true;
    Tell(error);
    return false;
}

FileLock::Attempt FileLock::TryLockExclusive(std::string* error) {
    if (Flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0) return Attempt::Taken;
    // Another open file holds a conflicting lock: an expected answer, so error stays untouched.
    if (errno == EWOULDBLOCK) return Attempt::Busy;
    Tell(error);
    return Attempt::Failed;
}

void FileLock::Close() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace vok::os
