/*
 * Finds out whether another copy runs for this user, by flock on files in a folder that belongs to
 * the user alone. RuntimeFolder picks the folder; Acquire tests the lock file under a second file,
 * the gate, and then keeps a shared lock for as long as the object lives. When it cannot tell, it
 * fills the warning and returns without marking another copy.
 */
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vok::app {
namespace {

// A folder we may keep the lock in: ours, a real folder (not a link to one), closed to others.
bool SafeFolder(const std::string& path, std::string* problem) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        *problem = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *problem = path + " is not a folder";
    } else if (info.st_uid != getuid()) {
        *problem = path + " belongs to another user";
    } else if ((info.st_mode & 077) != 0) {
        *problem = path + " is open to other users";
    } else {
        return true;
    }
    return false;
}

int OpenLockFile(const std::string& path) {
    int fd;
    do {
        // A flock lasts while a descriptor of the open file remains, so without O_CLOEXEC a
        // program started from here could hold it after this copy ended.
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int Flock(int fd, int operation) {
    int result;
    do {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

std::string RuntimeFolder(std::string* problem) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // A refused XDG_RUNTIME_DIR leaves its reason in problem even when the folder below then
    // serves, so callers must go by the returned string.
    if (xdg != nullptr && xdg[0] == '/' && SafeFolder(xdg, problem)) return xdg;
    const std::string own = "/tmp/vok-" + std::to_string(getuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = own + ": " + std::strerror(errno);
        return {};
    }
    if (!SafeFolder(own, problem)) return {};
    return own;
}

InstanceLock InstanceLock::Acquire(std::string* warning) {
    InstanceLock lock;
    std::string problem;
    const std::string folder = RuntimeFolder(&problem);
    if (folder.empty()) {
        *warning = "cannot tell whether another copy runs (" + problem + ")";
        return lock;
    }
    const int gate = OpenLockFile(folder + "/vok.check.lock");
    lock.fd_ = OpenLockFile(folder + "/vok.lock");
    // Turning an exclusive lock into a shared one may release it for a moment. Without the gate, a
    // second copy could take it just then and both would count as the first.
    if (gate < 0 || lock.fd_ < 0 || Flock(gate, LOCK_EX) != 0) {
        *warning =
            "cannot tell whether another copy runs (" + folder + ": " + std::strerror(errno) + ")";
        if (gate >= 0) close(gate);
        return lock;
    }
    // This succeeds only when no copy holds even a shared lock, so a running copy makes it fail
    // with EWOULDBLOCK.
    if (Flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            lock.otherCopy_ = true;
        } else {
            *warning = "cannot tell whether another copy runs (" + folder +
                       "/vok.lock: " + std::strerror(errno) + ")";
        }
    }
    // Under the gate nobody else holds the lock exclusively, so the shared lock is granted now.
    Flock(lock.fd_, LOCK_SH);
    close(gate);  // releases the gate
    return lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(other.fd_), otherCopy_(other.otherCopy_) {
    // Leaves one owner of the descriptor: the moved-from object's destructor would otherwise close
    // it and drop the lock.
    other.fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace vok::app
