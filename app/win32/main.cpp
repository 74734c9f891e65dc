// vok.scr: the saver program on Windows. Reads the screen saver's command line, opens the
// Win32 host in the mode it asks for, and calls the program's entry as the platform's loader
// would, with the program's own command line.
#include <memory>
#include <string>

#include "app/win32/saver_command_line.h"
#include "app/win32/system.h"
#include "host/win32/win32_host.h"
#include "platform/module.h"
#include "platform/os/folder.h"
#include "platform/os/instance_lock.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/win16.h"
#include "resources/resource_ids.h"
#include "resources/resource_image.h"
#include "settings/settings_store.h"
#include "shell/change_password.h"
#include "shell/entry.h"
#include "shell/program.h"

namespace {

using vok::app::win32::SaverCommand;
using Action = SaverCommand::Action;

constexpr int kBadLaunch = 2;
// The other copy's instance belongs to another process; any non-zero value says it runs.
constexpr HINSTANCE kOtherCopy{0xFFFF};

// The change-password dialog on its own, as /a asks: the strings and the registered help
// message it uses are set up as the entry sets them up.
int ChangePassword(HINSTANCE instance) {
    ProgramInstance = instance;
    LoadSectionName();
    HelpMessage = RegisterWindowMessage(SectionName);
    LoadProgramStrings();
    return DialogBox(instance, MAKEINTRESOURCE(IDD_CHANGE_PASSWORD), HWND{},
                     reinterpret_cast<DLGPROC>(DLGCHANGEPASSWORD));
}

vok::win32::Win32Config::Mode HostMode(Action action) {
    using Mode = vok::win32::Win32Config::Mode;
    switch (action) {
        case Action::Saver:
            return Mode::Saver;
        case Action::Preview:
            return Mode::Preview;
        default:
            return Mode::Dialogs;
    }
}

int Launch(const SaverCommand& command) {
    using vok::app::win32::Tell;
    const std::string folder =
        command.windir.empty() ? vok::profile::DefaultSettingsFolder() : command.windir;
    // The preview only reads the settings; everything else may write them, so the folder is
    // made now (the first run makes %APPDATA%\Vok) and a folder that cannot be is told at once.
    if (command.action != Action::Preview && (folder.empty() || !vok::os::MakeFolders(folder))) {
        Tell("cannot make the settings folder \"" + folder + "\"", true);
        return kBadLaunch;
    }
    vok::profile::SetSettingsFolder(folder);

    // The preview runs beside the saver and the dialogs, and is never the previous instance.
    std::unique_ptr<vok::os::InstanceLock> lock;
    if (command.action != Action::Preview) {
        std::string warning;
        lock = std::make_unique<vok::os::InstanceLock>(vok::os::InstanceLock::Acquire(&warning));
        if (!warning.empty()) Tell("warning: " + warning, false);
    }

    const auto image = vok::resources::Image();
    const HINSTANCE instance = vok::kernel::RegisterModule(image.data(), image.size());
    if (!instance) {
        Tell("the program's resources are damaged", true);
        return kBadLaunch;
    }
    vok::win32::Win32Config config;
    config.mode = HostMode(command.action);
    config.window = command.window;
    config.settingsFolder = folder;
    config.say = [](const std::string& text) { Tell(text, false); };
    std::string error;
    std::unique_ptr<vok::host::Host> host = vok::win32::OpenWin32Host(config, &error);
    if (!host || !vok::platform::Start(host.get())) {
        Tell(host ? "the platform cannot start on this host" : error, true);
        vok::kernel::UnregisterModule(instance);
        return kBadLaunch;
    }
    int result = 0;
    if (command.action == Action::ChangePassword) {
        result = ChangePassword(instance);
    } else {
        std::string line = command.ProgramCommandLine();
        const bool otherCopy = lock && lock->OtherCopyRuns();
        result =
            WinMain(instance, otherCopy ? kOtherCopy : HINSTANCE{}, line.data(), SW_SHOWNORMAL);
    }
    vok::platform::Stop();
    host.reset();
    vok::kernel::UnregisterModule(instance);
    return result;
}

}  // namespace

int main() {
    using namespace vok::app::win32;
    SaverCommand command;
    try {
        command = ParseSaverCommandLine(CommandLineWords());
    } catch (const SaverUsageError& e) {
        Tell(std::string(e.what()) + "\n" + SaverUsageText(), true);
        return kBadLaunch;
    }
    switch (command.action) {
        case Action::Help:
            Print(SaverUsageText());
            return 0;
        case Action::ModuleDescription:
            Print(std::string(ModuleDescription) + "\n");
            return 0;
        default:
            return Launch(command);
    }
}
