// Whether another copy of the program runs for this user, in either mode, as the platform tells
// the program through its previous instance. Every copy holds a shared lock on "vok.lock" in
// the user's runtime folder for its whole run; a newcomer that cannot take it exclusively knows
// another copy holds it. The test and the change to shared happen under a second, briefly held
// lock, so that copies starting at the same moment cannot both see themselves alone, and a copy
// is seen for as long as it runs, whatever became of the copies before it.
#pragma once

#include <string>

namespace vok::app {

class InstanceLock {
  public:
    // Takes this copy's lock. When no safe runtime folder can be had, warning says why and no
    // other copy is ever seen.
    static InstanceLock Acquire(std::string* warning);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    ~InstanceLock();

    bool OtherCopyRuns() const { return otherCopy_; }

  private:
    InstanceLock() = default;

    int fd_ = -1;
    bool otherCopy_ = false;
};

// $XDG_RUNTIME_DIR, else /tmp/vok-UID (made with mode 0700); either must be a folder of this
// user's own, not a link, closed to others. Empty (and the reason) when there is none.
std::string RuntimeFolder(std::string* problem);

}  // namespace vok::app
