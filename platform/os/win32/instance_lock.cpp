// The previous instance on Windows: a named mutex in the session's namespace. The first copy
// makes it; a copy that finds it made knows another copy runs. The handle is held for the run,
// and the system lets the mutex go when the last copy holding it ends.
#include "platform/os/instance_lock.h"

#include <windows.h>

#include "platform/os/win32/wide.h"

namespace vok::os {

InstanceLock InstanceLock::Acquire(std::string* warning, const std::string& name) {
    InstanceLock lock;
    // Local\: one per logon session, as the previous-instance rule holds per session; the rest
    // of a mutex's name may hold no backslash.
    std::string own = "Local\\Vok." + name;
    for (std::size_t i = 6; i < own.size(); ++i) {
        if (own[i] == '\\') own[i] = '/';
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, win32::Wide(own).c_str());
    if (mutex == nullptr) {
        *warning = "cannot tell whether another copy runs (" + win32::LastErrorText() + ")";
        return lock;
    }
    lock.otherCopy_ = GetLastError() == ERROR_ALREADY_EXISTS;
    lock.session_ = std::shared_ptr<void>(mutex, [](void* h) { CloseHandle(h); });
    return lock;
}

}  // namespace vok::os
