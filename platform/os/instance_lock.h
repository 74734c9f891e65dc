// Whether another copy of the program runs for this user, in either mode, as the platform tells
// the program through its previous instance. On Windows a named mutex of the session tells it.
// On POSIX systems every copy holds a shared lock on "vok.lock" in
// the user's runtime folder for its whole run; a newcomer that cannot take it exclusively knows
// another copy holds it. The test and the change to shared happen under a second, briefly held
// lock, so that copies starting at the same moment cannot both see themselves alone, and a copy
// is seen for as long as it runs, whatever became of the copies before it.
#pragma once

#include <memory>
#include <string>

#include "platform/os/file_lock.h"

namespace vok::os {

class InstanceLock {
  public:
    // Takes this copy's lock, the file `name` in the runtime folder (one per screen the copies
    // can share; on Windows the mutex of that name in the session). When no safe runtime folder
    // can be had, warning says why and no other copy is ever seen.
    static InstanceLock Acquire(std::string* warning, const std::string& name = "vok.lock");

    InstanceLock(InstanceLock&& other) noexcept = default;
    InstanceLock& operator=(InstanceLock&&) = delete;

    bool OtherCopyRuns() const { return otherCopy_; }

  private:
    InstanceLock() = default;

    FileLock lock_;                  // on POSIX systems: the shared lock on vok.lock
    std::shared_ptr<void> session_;  // on Windows: the session's named mutex, held for the run
    bool otherCopy_ = false;
};

}  // namespace vok::os
