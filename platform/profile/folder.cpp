// Where the settings files live, and which file of the folder a name means.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "platform/profile/internal.h"

namespace vok::profile {
namespace {

std::string& ChosenFolder() {
    static std::string folder;
    return folder;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

void SetSettingsFolder(std::string folder) {
    ChosenFolder() = std::move(folder);
}

std::string SettingsFolder() {
    if (!ChosenFolder().empty()) return ChosenFolder();
    if (host::Host* host = host::CurrentHost()) return host->SettingsFolder();
    return {};
}

std::string DefaultSettingsFolder() {
    if (std::string windir = Environment("VOK_WINDIR"); !windir.empty()) return windir;
    // The base directory convention accepts only absolute paths here.
    if (std::string config = Environment("XDG_CONFIG_HOME"); config.starts_with('/')) {
        return Join(config, "vok");
    }
    if (std::string home = Environment("HOME"); !home.empty()) return Join(home, ".config/vok");
    return {};
}

bool IsPlainFileName(const char* name) {
    if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
    const std::string_view s(name);
    return s.find_first_of("/\\") == std::string_view::npos &&
           s.find("..") == std::string_view::npos;
}

Location LocateFile(const std::string& folder, const char* name) {
    Location exact{Join(folder, name), false};
    struct stat st;
    if (lstat(exact.path.c_str(), &st) == 0) {
        exact.exists = true;
        return exact;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return exact;
    // Of several spellings the first in byte order, so every call picks the same file.
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (SameName(entry->d_name, name) && (best.empty() || best > entry->d_name)) {
            best = entry->d_name;
        }
    }
    closedir(dir);
    if (best.empty()) return exact;
    return {Join(folder, best), true};
}

bool MakeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos < folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vok::profile
