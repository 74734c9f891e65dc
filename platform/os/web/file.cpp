// Whole files in the page's memory: a replacement is one assignment, so no reader ever sees a
// torn file, and nothing is left beside it.
#include "platform/os/file.h"

#include "platform/os/web/memory_files.h"

namespace vok::os {
namespace web {

MemoryFiles& Files() {
    // Built on the first call and shared by all functions here. The root is there from the start
    // because ReplaceFile demands an existing parent folder.
    static MemoryFiles files{{}, {"/"}};
    return files;
}

std::string Normalise(const std::string& path) {
    if (path.empty() || path[0] != '/') return {};
    std::string out;
    // Drops a '/' that follows another, and then one at the end: "//a///b/" becomes "/a/b". The
    // size test below keeps the root itself as "/".
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "/a/b" gives "/a" and "/a" gives "/"; the root comes out as its own parent.
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace web

ReadStatus ReadWholeFile(const std::string& path, std::string* text) {
    text->clear();
    const std::string at = web::Normalise(path);
    const auto& files = web::Files();
    if (const auto it = files.files.find(at); it != files.files.end()) {
        *text = it->second;
        return ReadStatus::Ok;
    }
    // A folder exists but has no bytes to read. A relative path normalises to "", which is in
    // neither container, so it counts as missing.
    return files.folders.count(at) != 0 ? ReadStatus::Unreadable : ReadStatus::Missing;
}

bool FindWritableTarget(const std::string& path, std::string* target, Permissions* permissions) {
    const std::string at = web::Normalise(path);
    if (web::Files().files.count(at) == 0) return false;
    *target = at;
    *permissions = Permissions{};
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view text, const Permissions&) {
    const std::string at = web::Normalise(path);
    auto& files = web::Files();
    // Parents are not made here, and a folder's path is refused, so that no path is both file and
    // folder.
    if (at.empty() || files.folders.count(at) != 0 || files.folders.count(web::FolderOf(at)) == 0) {
        return false;
    }
    files.files[at] = std::string(text);
    return true;
}

void RemoveLeftoverTemporaries(const std::string&) {}

}  // namespace vok::os
