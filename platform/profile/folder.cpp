// Where the settings files live, and which file of the folder a name means.
#include "platform/os/folder.h"

#include <vector>

#include "platform/host.h"
#include "platform/os/user_folders.h"
#include "platform/profile/internal.h"

namespace vok::profile {
namespace {

// Built on first use, so a caller running during static initialisation finds it ready.
std::string& ChosenFolder() {
    static std::string folder;
    return folder;
}

// An empty folder would give "/name", at the root; the read and write calls rule that out before
// they locate a file.
std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

// An empty folder undoes the choice: SettingsFolder then asks the current host again.
void SetSettingsFolder(std::string folder) {
    ChosenFolder() = std::move(folder);
}

std::string SettingsFolder() {
    if (!ChosenFolder().empty()) return ChosenFolder();
    if (host::Host* host = host::CurrentHost()) return host->SettingsFolder();
    return {};
}

std::string DefaultSettingsFolder() {
    if (std::string windir = os::EnvironmentVariable("VOK_WINDIR"); !windir.empty()) return windir;
    return os::UserConfigFolder("vok");
}

// Two dots in a row are refused anywhere, so "a..b" fails as well.
bool IsPlainFileName(const char* name) {
    if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
    const std::string_view s(name);
    return s.find_first_of("/\\") == std::string_view::npos &&
           s.find("..") == std::string_view::npos;
}

// When exists is false, the path is where a writer creates the file.
Location LocateFile(const std::string& folder, const char* name) {
    Location exact{Join(folder, name), false};
    if (os::EntryExists(exact.path)) {
        exact.exists = true;
        return exact;
    }
    std::vector<std::string> entries;
    if (!os::ListFolder(folder, &entries)) return exact;
    // Of several spellings the first in byte order, so every call picks the same file.
    std::string best;
    // Asked for control.ini with CONTROL.INI and Control.ini present, this picks CONTROL.INI,
    // since 'O' sorts before 'o'.
    for (const std::string& entry : entries) {
        if (SameName(entry, name) && (best.empty() || best > entry)) best = entry;
    }
    if (best.empty()) return exact;
    return {Join(folder, best), true};
}

}  // namespace vok::profile
