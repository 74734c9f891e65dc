#include "app/headless_launch.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/instance_lock.h"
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
    config.settingsFolder = SettingsFolderFor(o);
    config.audioSource = mixer::Render;
    config.closeRequested = &CloseRequested();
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
    return host;
}

// What the program drew after the platform last showed the screen (such as the desktop
// repainted where its window was) is shown before the run's pictures are written.
void ShowLastDrawing() {
    platform::PresentNow();
}

// The files of the run, written at its end however it ended; false if one failed.
bool WriteOutputs(headless::HeadlessHost& host, const Options& o) {
    std::string error;
    bool ok = host.FinishOutputs(&error);
    if (!ok) Say(error);
    if (!o.screenshot.empty() && !common::WritePng(o.screenshot, host.Shown(), &error)) {
        Say(error);
        ok = false;
    }
    return ok;
}

}  // namespace

int LaunchHeadless(const Options& o, ProgramEntry entry) {
    std::unique_ptr<headless::HeadlessHost> host = MakeHeadlessHost(o);
    std::string warning;
    const InstanceLock lock = InstanceLock::Acquire(&warning);
    if (!warning.empty()) Say("warning: " + warning);

    const ProgramModule module;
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

    const int result = CallEntry(entry, module.instance(), lock.OtherCopyRuns(), o);
    ShowLastDrawing();
    platform::Stop();
    return WriteOutputs(run, o) ? result : kBadLaunch;
}

}  // namespace vok::app
