// The user's folders on POSIX systems: the base directory convention's configuration folder and
// runtime folder, with a private folder in /tmp when there is no runtime folder.
#include "platform/os/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vok::os {
namespace {

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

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

}  // namespace

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string UserConfigFolder(const std::string& program) {
    // The base directory convention accepts only absolute paths here.
    if (std::string config = EnvironmentVariable("XDG_CONFIG_HOME"); config.starts_with('/')) {
        return Join(config, program);
    }
    if (std::string home = EnvironmentVariable("HOME"); !home.empty()) {
        return Join(home, ".config/" + program);
    }
    return {};
}

std::string RuntimeFolder(std::string* problem) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/' && SafeFolder(xdg, problem)) return xdg;
    const std::string own = "/tmp/vok-" + std::to_string(getuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = own + ": " + std::strerror(errno);
        return {};
    }
    if (!SafeFolder(own, problem)) return {};
    return own;
}

}  // namespace vok::os
