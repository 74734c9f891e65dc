/*
 * Tells whether another copy is running by means of two lock files in the runtime folder. Each
 * copy keeps a shared lock on the named file, so a later copy's try for the exclusive lock finds
 * it busy. A second file, the gate, is held only during the check, so that copies starting
 * together take turns.
 */
#include "platform/os/instance_lock.h"

#include "platform/os/user_folders.h"

namespace vok::os {

InstanceLock InstanceLock::Acquire(std::string* warning, const std::string& name) {
    InstanceLock lock;
    std::string problem;
    const std::string folder = RuntimeFolder(&problem);
    if (folder.empty()) {
        *warning = "cannot tell whether another copy runs (" + problem + ")";
        return lock;
    }
    FileLock gate;
    std::string gateError, lockError, error;
    // Both files are opened before either result is tested, so when both fail the lock file's
    // reason is reported.
    const bool gateOpen = gate.Open(folder + "/vok.check.lock", &gateError);
    const bool lockOpen = lock.lock_.Open(folder + "/" + name, &lockError);
    if (!gateOpen || !lockOpen || !gate.Lock(FileLock::Mode::Exclusive, &error)) {
        // The reason of the last step that failed.
        if (!lockOpen) {
            error = lockError;
        } else if (!gateOpen) {
            error = gateError;
        }
        *warning = "cannot tell whether another copy runs (" + folder + ": " + error + ")";
        return lock;
    }
    switch (lock.lock_.TryLockExclusive(&error)) {
        case FileLock::Attempt::Taken:
            break;
        case FileLock::Attempt::Busy:
            lock.otherCopy_ = true;
            break;
        case FileLock::Attempt::Failed:
            *warning = "cannot tell whether another copy runs (" + folder + "/" + name + ": " +
                       error + ")";
            break;
    }
    // Under the gate nobody else holds the lock exclusively, so the shared lock is granted now.
    lock.lock_.Lock(FileLock::Mode::Shared, nullptr);
    // Must follow the change to the shared lock: let go earlier, the gate would admit a copy that
    // could take this one's brief exclusive lock for a running copy's.
    gate.Close();  // releases the gate
    return lock;
}

}  // namespace vok::os
