// The page's files: a folder tree kept in memory for the life of the page, which is all the
// platform asks of a file system there. Paths are absolute, '/' between names.
#pragma once

#include <map>
#include <set>
#include <string>

namespace vok::os::web {

struct MemoryFiles {
    std::map<std::string, std::string> files;  // path: bytes
    std::set<std::string> folders;             // "/" is always there
};

MemoryFiles& Files();

// The path without repeated or trailing '/'; "" for a relative path, which names nothing here.
std::string Normalise(const std::string& path);
// The folder a normalised path is in ("/" for a name at the top).
std::string FolderOf(const std::string& path);

}  // namespace vok::os::web
