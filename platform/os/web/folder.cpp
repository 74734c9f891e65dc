// Folders in the page's memory.
#include "platform/os/folder.h"

#include "platform/os/web/memory_files.h"

namespace vok::os {

bool EntryExists(const std::string& path) {
    // The memory tree has no links, so an entry and what it leads to are the same.
    return Exists(path);
}

bool Exists(const std::string& path) {
    const std::string at = web::Normalise(path);
    const auto& files = web::Files();
    return files.files.count(at) != 0 || files.folders.count(at) != 0;
}

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
    names->clear();
    const std::string at = web::Normalise(folder);
    const auto& files = web::Files();
    // Also refuses relative paths, since "" is not among the folders.
    if (files.folders.count(at) == 0) return false;
    auto add = [&](const std::string& path) {
        // Only direct children match: "/a/b" is listed as "b" under "/a", but not under "/". The
        // root is left out because FolderOf names it as its own parent.
        if (path != "/" && web::FolderOf(path) == at)
            names->push_back(path.substr(path.rfind('/') + 1));
    };
    for (const auto& [path, bytes] : files.files) add(path);
    for (const std::string& path : files.folders) add(path);
    return true;
}

bool MakeFolders(const std::string& folder) {
    const std::string at = web::Normalise(folder);
    if (at.empty()) return false;
    auto& files = web::Files();
    for (std::size_t pos = 1; pos <= at.size(); ++pos) {
        if (pos < at.size() && at[pos] != '/') continue;
        const std::string part = at.substr(0, pos);
        // A file in the way stops the walk, at the last part too; folders added before it stay.
        // Parts already there are no failure, as inserting into the set again changes nothing.
        if (files.files.count(part) != 0) return false;
        files.folders.insert(part);
    }
    return true;
}

}  // namespace vok::os
