#include "app/display_launch.h"

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/instance_lock.h"
#include "app/launch_support.h"
#include "host/common/png_file.h"
#include "host/sdl/sdl_host.h"
#include "host/x11/x11_link.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/win16_kernel.h"

namespace vok::app {
namespace {

std::string ProgramString(HINSTANCE instance, UINT id) {
    char text[64] = {};
    LoadString(instance, id, text, sizeof text);
    return text;
}

// What the saver's password prompt will find in the settings folder set now.
bool ProtectionOn(HINSTANCE instance, const SaverSettings& names) {
    // A program without a settings file has no section or key to look up, so it counts as
    // unprotected.
    if (names.file == nullptr) return false;
    return GetPrivateProfileInt(ProgramString(instance, names.sectionString).c_str(),
                                ProgramString(instance, names.protectionKeyString).c_str(), 0,
                                names.file) != 0;
}

// XScreenSaver locks the screen and ends its hacks itself, so the saver runs there with
// protection off and the sound level asked for, in a settings folder of its own for the run:
// the user's settings are read, never changed.
class XScreenSaverSettings {
  public:
    XScreenSaverSettings(HINSTANCE instance, const SaverSettings& names, int sound) {
        const std::string section = ProgramString(instance, names.sectionString);
        // Read before SetSettingsFolder below redirects the profile calls: after it, this would
        // look in the new, empty folder and find just the default 1.
        const UINT stored = GetPrivateProfileInt(section.c_str(), names.soundKey, 1, names.file);
        std::string problem;
        std::string base = RuntimeFolder(&problem);
        if (base.empty()) base = std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/vok-xscreensaver-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the real name; copies on
        // several monitors each get a folder of their own.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw LaunchError("cannot make a settings folder in " + base);
        }
        folder_ = pattern;
        profile::SetSettingsFolder(folder_);
        // A sound of 0 means that no level was asked for: with 2 stored, sound 0 writes "2" and
        // sound 3 writes "3".
        const std::string level = std::to_string(sound != 0 ? static_cast<UINT>(sound) : stored);
        if (!WritePrivateProfileString(section.c_str(),
                                       ProgramString(instance, names.protectionKeyString).c_str(),
                                       "0", names.file) ||
            !WritePrivateProfileString(section.c_str(), names.soundKey, level.c_str(),
                                       names.file)) {
            // The destructor does not run for an object whose constructor throws, so the folder
            // must go here.
            Remove();
            throw LaunchError("cannot write the run's settings in " + folder_);
        }
    }
    ~XScreenSaverSettings() { Remove(); }
    XScreenSaverSettings(const XScreenSaverSettings&) = delete;
    XScreenSaverSettings& operator=(const XScreenSaverSettings&) = delete;
    const std::string& folder() const { return folder_; }

  private:
    void Remove() {
        // The error_code form keeps remove_all from reporting a failure by an exception, which
        // would end the process when thrown from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
};

sdl::SdlConfig::Target TargetFor(const Options& o) {
    switch (o.xscreensaver) {
        case Options::XScreenSaver::Root:
            return sdl::SdlConfig::Target::Root;
        case Options::XScreenSaver::Window:
            return sdl::SdlConfig::Target::Window;
        default:
            return sdl::SdlConfig::Target::Screen;
    }
}

bool WriteScreenshot(const std::string& path) {
    // No path counts as success, so a run without --screenshot keeps the program's own exit code.
    if (path.empty()) return true;
    const host::Picture picture = platform::Screenshot();
    std::string error;
    if (common::WritePng(path, picture, &error)) return true;
    Say(error);
    return false;
}

std::string DisplayName() {
    const char* name = getenv("DISPLAY");
    return name != nullptr ? name : "";
}

// One saver a screen: the lock is the X display's, so copies on other displays (and headless
// runs) are not each other's previous instance.
std::string DisplayLockName() {
    std::string name = DisplayName();
    // A slash would turn the lock's name into a path through other folders: ":0" gives
    // "vok-:0.lock", "/tmp/x:0" gives "vok-_tmp_x:0.lock".
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "vok-" + name + ".lock";
}

}  // namespace

bool DisplayReachable(std::string* why) {
    std::string reason;
    if (x11::Reachable(&reason)) return true;
    *why = "no display to run on: " + reason;
    return false;
}

int LaunchOnDisplay(const Options& o, const Program& program) {
    const bool xscreensaver = o.xscreensaver != Options::XScreenSaver::None;
    sdl::SdlConfig config;
    config.target = TargetFor(o);
    config.window = o.windowId;
    std::string error;
    if (!o.desktop.empty() && !common::ReadPng(o.desktop, &config.desktop, &error)) {
        throw LaunchError(error);
    }
    CheckWritable(o.screenshot);
    profile::SetSettingsFolder(SettingsFolderFor(o));

    // XScreenSaver runs a hack on each monitor at once: there every copy draws.
    std::optional<InstanceLock> lock;
    if (!xscreensaver) {
        std::string warning;
        lock.emplace(InstanceLock::Acquire(&warning, DisplayLockName()));
        if (!warning.empty()) Say("warning: " + warning);
        if (lock->OtherCopyRuns() && RunsTheSaver(o.commandLine)) {
            Say("another copy of vok runs on the display " + DisplayName() +
                ": this one ends and leaves the screen to it");
        }
    }
    const ProgramModule module;
    std::optional<XScreenSaverSettings> own;
    // A program that names no settings of its own runs there with the user's as they are.
    if (xscreensaver && program.settings.file != nullptr) {
        own.emplace(module.instance(), program.settings, o.sound);
    }
    config.settingsFolder = profile::SettingsFolder();
    config.lock = !xscreensaver && RunsTheSaver(o.commandLine) &&
                  ProtectionOn(module.instance(), program.settings);
    config.closeRequested = &CloseRequested();
    config.speed = o.speed;
    config.sound = o.sound != 3;  // --sound none
    // The dialog is scaled on a screen of many dots per inch; the saver's pixels are the
    // display's unless asked.
    config.pixelSize = o.pixelSize != 0                              ? o.pixelSize
                       : xscreensaver || RunsTheSaver(o.commandLine) ? 1
                                                                     : 0;
    config.showFps = o.showFps;
    config.say = Say;
    config.settingsWritten = TellUnwrittenSettings();

    CatchCloseSignals();
    std::unique_ptr<sdl::SdlHost> host = sdl::SdlHost::Open(std::move(config), &error);
    if (!host) throw LaunchError(error);
    if (!platform::Start(host.get())) throw LaunchError("the platform cannot start on this host");
    const int result =
        CallEntry(program.entry, module.instance(), lock && lock->OtherCopyRuns(), o);
    const bool written = WriteScreenshot(o.screenshot);
    platform::Stop();
    host.reset();
    return written ? result : kBadLaunch;
}

}  // namespace vok::app
