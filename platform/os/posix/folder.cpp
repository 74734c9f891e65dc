// Folders on POSIX systems.
#include "platform/os/folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vok::os {

bool EntryExists(const std::string& path) {
    struct stat st;
    // lstat looks at a link itself, so one that leads nowhere still counts, unlike in Exists.
    return lstat(path.c_str(), &st) == 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
    names->clear();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names->emplace_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    // Each cut falls before a '/' or at the end: "/a/b" makes "/a" at 2, then "/a/b" at 4.
    // Starting at 1 skips the root.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos < folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports for a plain file, so the whole path must still prove to be
    // a folder.
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vok::os
