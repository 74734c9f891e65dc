// The user's folders in a page: no environment; the settings and the run's locks have folders
// of the page's own memory.
#include "platform/os/user_folders.h"

#include "platform/os/folder.h"

namespace vok::os {

std::string EnvironmentVariable(const char*) {
    return {};
}

std::string UserConfigFolder(const std::string& program) {
    return "/settings/" + program;
}

std::string RuntimeFolder(std::string* problem) {
    const std::string folder = "/run";
    if (!MakeFolders(folder)) {
        *problem = "cannot make " + folder;
        return {};
    }
    return folder;
}

}  // namespace vok::os
