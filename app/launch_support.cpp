#include "app/launch_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "host/headless/input_script.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/win16_user.h"
#include "resources/resource_image.h"

namespace vok::app {
namespace {

// The other copy's instance belongs to another process; any non-zero value says it runs.
constexpr HINSTANCE kOtherCopy{0xFFFF};

std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void RequestClose(int) {
    closeRequested = true;
}

// Whether a file can be made in the folder: tried, since a folder the mode bits allow can
// still refuse (a read-only mount, /proc), and root passes every access check.
bool CanMakeFileIn(const std::string& folder, std::string* reason) {
    std::string probe = folder + "/.vok-probe-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

// The settings folder a user named: one that exists, or that can be made because the folder
// it goes in exists; written: the program writes its settings there, so it must be writable.
// The platform makes a missing folder only when it first writes, and a write that fails then
// goes unreported: the dialog's OK would save nothing without a word.
void CheckSettingsFolder(const std::string& source, const std::string& folder, bool written) {
    const std::string named = source + " " + folder;
    std::string reason;
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) throw LaunchError(named + " is not a folder");
        if (written && !CanMakeFileIn(folder, &reason)) {
            throw LaunchError(named + ": cannot write in it (" + reason + ")");
        }
        return;
    }
    if (errno == ENOTDIR) throw LaunchError(named + ": a part of it is not a folder");
    if (errno != ENOENT) throw LaunchError(named + ": " + std::strerror(errno));
    if (lstat(folder.c_str(), &st) == 0) {
        throw LaunchError(named + " is a symbolic link to something that does not exist");
    }
    // Missing: it is made in the folder that holds it, which must exist.
    std::string parent = folder;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const std::size_t slash = parent.rfind('/');
    parent = slash == std::string::npos ? "." : slash == 0 ? "/" : parent.substr(0, slash);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        throw LaunchError(named + " cannot be made: " + parent + " is not a folder that exists");
    }
    if (written && !CanMakeFileIn(parent, &reason)) {
        throw LaunchError(named + " cannot be made in " + parent + " (" + reason + ")");
    }
}

}  // namespace

LaunchError::LaunchError(const std::string& what) : std::runtime_error(headless::Printable(what)) {}

void Say(const std::string& text) {
    std::string_view rest = text;
    do {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::cerr << "vok: " << headless::Printable(rest.substr(0, end)) << "\n";
        rest.remove_prefix(std::min(end + 1, rest.size()));
    } while (!rest.empty());
}

std::function<void(const std::string& path, bool ok)> TellUnwrittenSettings() {
    return [told = false](const std::string& path, bool ok) mutable {
        if (ok || told) return;
        told = true;
        Say("cannot write the settings file " + path);
    };
}

void CheckWritable(const std::string& path) {
    if (path.empty()) return;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        throw LaunchError(path + ": cannot write in " + folder.string() + " (" +
                          std::strerror(errno) + ")");
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) throw LaunchError(path + " is a folder");
}

std::string SettingsFolderFor(const Options& o) {
    // XScreenSaver's mode only reads the user's settings (its run writes in a folder of its own).
    const bool written = o.xscreensaver == Options::XScreenSaver::None;
    if (!o.windir.empty()) {
        CheckSettingsFolder("--windir", o.windir, written);
        return o.windir;
    }
    if (const char* windir = std::getenv("VOK_WINDIR"); windir != nullptr && *windir != '\0') {
        CheckSettingsFolder("$VOK_WINDIR", windir, written);
    }
    return profile::DefaultSettingsFolder();
}

const std::atomic<bool>& CloseRequested() {
    return closeRequested;
}

void CatchCloseSignals() {
    // A closed pipe on stderr or stdout must not end the saver with the screen still taken.
    signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = RequestClose;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // SIGHUP: the terminal it was started from went away.
    for (const int closing : {SIGHUP, SIGINT, SIGTERM}) sigaction(closing, &action, nullptr);
}

ProgramModule::ProgramModule() {
    const auto image = resources::Image();
    instance_ = kernel::RegisterModule(image.data(), image.size());
    if (!instance_) throw LaunchError("the program's resources are damaged");
}

ProgramModule::~ProgramModule() {
    kernel::UnregisterModule(instance_);
}

bool RunsTheSaver(const std::string& commandLine) {
    for (const char* line : {"/s", "-s", "s"}) {
        if (commandLine.size() == std::strlen(line) &&
            strncasecmp(commandLine.c_str(), line, commandLine.size()) == 0) {
            return true;
        }
    }
    return false;
}

int CallEntry(ProgramEntry entry, HINSTANCE instance, bool otherCopy, const Options& o) {
    std::vector<char> commandLine(o.commandLine.begin(), o.commandLine.end());
    commandLine.push_back('\0');
    return entry(instance, otherCopy ? kOtherCopy : HINSTANCE{}, commandLine.data(), SW_SHOWNORMAL);
}

}  // namespace vok::app
