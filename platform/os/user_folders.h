// The folders a user's settings and a run's lock files go in, as the system's conventions and
// the environment name them.
#pragma once

#include <string>

namespace vok::os {

// A variable of the process's environment; empty when it is not set.
std::string EnvironmentVariable(const char* name);
// The folder for the program's settings by the system's convention: on POSIX systems
// $XDG_CONFIG_HOME/<program> when that is an absolute path, else $HOME/.config/<program>.
// Empty when none is known.
std::string UserConfigFolder(const std::string& program);
// A folder of this user's own, closed to other users, for the lock files of a run: on POSIX
// systems $XDG_RUNTIME_DIR, else /tmp/vok-UID (made with mode 0700); either must be a folder,
// not a link. Empty, and problem says why, when there is none.
std::string RuntimeFolder(std::string* problem);

}  // namespace vok::os
