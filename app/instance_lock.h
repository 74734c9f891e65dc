// The previous-instance lock: whether another copy of the program runs for this user. It lives
// with the platform's system units (platform/os/instance_lock.h); the launcher takes it from
// there.
#pragma once

#include "platform/os/instance_lock.h"
#include "platform/os/user_folders.h"

namespace vok::app {

using os::InstanceLock;
using os::RuntimeFolder;

}  // namespace vok::app
