#include "app/headless_launch.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/launch_support.h"
#include "host/common/png_file.h"
#include "host/headless/headless_host.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/sound.h"

namespace vok::app {
namespace {

constexpr int kRunEndedByHost = 124;

headless::HeadlessConfig HeadlessConfigFor(const Options& o) {
    headless::HeadlessConfig config;
    config.width = o.width;
    config.height = o.height;
    std::string error;
    if (!o.desktop.empty() && !common::ReadPng(o.desktop, &config.desktop, &error)) {
        throw LaunchError(error);
    }
    if (!o.input.empty() &&
        !headless::ReadInputScript(o.input, o.width, o.height, &config.input, &error)) {
        throw LaunchError(error);
    }
    config.endTime = o.endTime;
    config.realtime = o.realtime;
    config.speed = o.speed;
    config.settingsFolder = SettingsFolderFor(o);
    config.audioSource = mixer::Render;
    config.closeRequested = &CloseRequested();
    config.settingsWritten = TellUnwrittenSettings();
    return config;
}

std::unique_ptr<headless::HeadlessHost> MakeHeadlessHost(const Options& o) {
    auto host = std::make_unique<headless::HeadlessHost>(HeadlessConfigFor(o));
    std::string error;
    if (!o.record.empty() && !host->RecordTo(o.record, o.timelapse, &error)) {
        throw LaunchError(error);
    }
    if (!o.audio.empty() && !host->AudioTo(o.audio, &error)) throw LaunchError(error);
    CheckWritable(o.screenshot);
    host->ScreenshotTo(o.screenshot);
    return host;
}

// What the program drew after the platform last showed the screen (such as the desktop
// repainted where its window was) is shown before the run's pictures are written.
void ShowLastDrawing() {
    platform::PresentNow();
}

// The files of the run, written at its end however it ended; false if one failed.
bool WriteOutputs(headless::HeadlessHost& host) {
    std::string error;
    if (host.FinishOutputs(&error)) return true;
    Say(error);
    return false;
}

}  // namespace

int LaunchHeadless(const Options& o, const Program& program) {
    std::unique_ptr<headless::HeadlessHost> host = MakeHeadlessHost(o);

    const ProgramModule module;
    profile::SetSettingsFolder(host->SettingsFolder());

    headless::HeadlessHost& run = *host;
    run.OnRunEnd([&run](headless::RunEnd why) {
        if (why == headless::RunEnd::NothingToWaitFor) {
            std::cerr << "vok: the program waits for input and none is left to come; the run "
                         "ends at "
                      << run.Now() / 1000.0 << " s\n";
        }
    });
    CatchCloseSignals();
    if (!platform::Start(host.get())) throw LaunchError("the platform cannot start on this host");

    // When the host ends the run it writes the files then, and the program's loops end on the
    // quit message it gets: the program returns and the platform stops as after any run.
    // Each headless run is a machine of its own: no other copy runs on its screen.
    const int result = CallEntry(program.entry, module.instance(), false, o);
    ShowLastDrawing();
    // The files are made from the platform's screen, as shown, before stopping draws on it.
    const bool written = WriteOutputs(run);
    platform::Stop();
    if (!written) return kBadLaunch;
    return run.Ended() ? kRunEndedByHost : result;
}

}  // namespace vok::app
