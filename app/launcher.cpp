#include "app/launcher.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/instance_lock.h"
#include "app/options.h"
#include "host/headless/headless_host.h"
#include "host/headless/png_file.h"
#include "platform/gdi_internal.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "platform/win16_user.h"
#include "resources/resource_image.h"

namespace vok::app {
namespace {

constexpr int kBadLaunch = 2;
constexpr int kRunEndedByHost = 124;
// The other copy's instance belongs to another process; any non-zero value says it runs.
constexpr HINSTANCE kOtherCopy{0xFFFF};

std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void RequestClose(int) {
    closeRequested = true;
}

// SIGINT and SIGTERM ask the program to close, as closing a host window would; a second one
// ends the process, should the program not close.
void CatchCloseSignals() {
    struct sigaction action {};
    action.sa_handler = RequestClose;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

class LaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An output file must be creatable in its folder before the program runs, not fail at the end.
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

headless::HeadlessConfig HeadlessConfigFor(const Options& o) {
    headless::HeadlessConfig config;
    config.width = o.width;
    config.height = o.height;
    std::string error;
    if (!o.desktop.empty() && !headless::ReadPng(o.desktop, &config.desktop, &error)) {
        throw LaunchError(error);
    }
    if (!o.input.empty() &&
        !headless::ReadInputScript(o.input, o.width, o.height, &config.input, &error)) {
        throw LaunchError(error);
    }
    config.endTime = o.endTime;
    config.realtime = o.realtime;
    config.settingsFolder = SettingsFolderFor(o);
    config.audioSource = mixer::Render;
    config.closeRequested = &closeRequested;
    return config;
}

// The host the run shows on. Only the headless host exists yet; a display host (SDL) will be
// chosen here when a display is reachable and --headless is not given.
std::unique_ptr<headless::HeadlessHost> ChooseHost(const Options& o) {
    auto host = std::make_unique<headless::HeadlessHost>(HeadlessConfigFor(o));
    std::string error;
    if (!o.record.empty() && !host->RecordTo(o.record, o.timelapse, &error)) {
        throw LaunchError(error);
    }
    if (!o.audio.empty() && !host->AudioTo(o.audio, &error)) throw LaunchError(error);
    CheckWritable(o.screenshot);
    return host;
}

// What the program drew after the platform last showed the screen (such as the desktop
// repainted where its window was) is shown before the run's pictures are written.
void ShowLastDrawing(host::Host& host) {
    const std::vector<RECT> damage = gdi::TakeScreenDamage();
    if (damage.empty()) return;
    gdi::Surface& screen = gdi::Screen();
    host.Present(screen.Row32(0), screen.stride / 4, damage.data(),
                 static_cast<int>(damage.size()));
}

// The files of the run, written at its end however it ended; false if one failed.
bool WriteOutputs(headless::HeadlessHost& host, const Options& o) {
    std::string error;
    bool ok = host.FinishOutputs(&error);
    if (!ok) std::cerr << "vok: " << error << "\n";
    if (!o.screenshot.empty() && !headless::WritePng(o.screenshot, host.Shown(), &error)) {
        std::cerr << "vok: " << error << "\n";
        ok = false;
    }
    return ok;
}

int Launch(const Options& o, ProgramEntry entry) {
    std::unique_ptr<headless::HeadlessHost> host = ChooseHost(o);
    std::string warning;
    const InstanceLock lock = InstanceLock::Acquire(&warning);
    if (!warning.empty()) std::cerr << "vok: warning: " << warning << "\n";

    const auto image = resources::Image();
    const HINSTANCE instance = kernel::RegisterModule(image.data(), image.size());
    if (!instance) throw LaunchError("the program's resources are damaged");
    profile::SetSettingsFolder(host->SettingsFolder());

    headless::HeadlessHost& run = *host;
    run.OnRunEnd([&run, &o](headless::RunEnd why) {
        if (why == headless::RunEnd::NothingToWaitFor) {
            std::cerr << "vok: the program waits for input and none is left to come; the run "
                         "ends at "
                      << run.Now() / 1000.0 << " s\n";
        }
        // The program is inside its wait and cannot be returned to: end the process here.
        std::exit(WriteOutputs(run, o) ? kRunEndedByHost : kBadLaunch);
    });
    CatchCloseSignals();
    if (!platform::Start(host.get())) throw LaunchError("the platform cannot start on this host");

    std::vector<char> commandLine(o.commandLine.begin(), o.commandLine.end());
    commandLine.push_back('\0');
    const int result = entry(instance, lock.OtherCopyRuns() ? kOtherCopy : HINSTANCE{},
                             commandLine.data(), SW_SHOWNORMAL);
    ShowLastDrawing(run);
    platform::Stop();
    const bool written = WriteOutputs(run, o);
    kernel::UnregisterModule(instance);
    return written ? result : kBadLaunch;
}

}  // namespace

int RunLauncher(int argc, char** argv, ProgramEntry entry) {
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "vok: " << e.what() << "\nTry 'vok --help' for the options.\n";
        return kBadLaunch;
    }
    if (options.action == Options::Action::Help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.action == Options::Action::ModuleDescription) {
        std::cout << "SCRNSAVE : Vok\n";
        return 0;
    }
    try {
        return Launch(options, entry);
    } catch (const LaunchError& e) {
        std::cerr << "vok: " << e.what() << "\n";
        return kBadLaunch;
    }
}

}  // namespace vok::app
