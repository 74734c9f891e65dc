#include "app/launch_support.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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
    if (o.windir.empty()) return profile::DefaultSettingsFolder();
    std::error_code error;
    if (std::filesystem::exists(o.windir, error) &&
        !std::filesystem::is_directory(o.windir, error)) {
        throw LaunchError("--windir " + o.windir + " is not a folder");
    }
    return o.windir;
}

const std::atomic<bool>& CloseRequested() {
    return closeRequested;
}

void CatchCloseSignals() {
    struct sigaction action {};
    action.sa_handler = RequestClose;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
