#include "app/launcher.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/hosts.h"
#include "app/launch_support.h"
#include "app/options.h"
#include "platform/os/zero_pages.h"

namespace vok::app {
namespace {

// The host the options ask for: the display's options choose the display, the virtual
// screen's choose it; empty when they choose none.
std::string_view ChosenHost(const Options& o) {
    if (o.sdl || o.xscreensaver != Options::XScreenSaver::None || !o.displayOption.empty())
        return "sdl";
    if (o.headless || !o.headlessOption.empty()) return "headless";
    return {};
}

// The host asked for, which must be able to run here; else the first in the table that can.
const HostEntry& PickHost(const Options& o) {
    std::string why;
    if (const std::string_view chosen = ChosenHost(o); !chosen.empty()) {
        const HostEntry* host = FindHost(chosen);
        if (host == nullptr) {
            throw LaunchError(
                "this vok was built without a display host: --sdl, -root, -window-id, "
                "$XSCREENSAVER_WINDOW, --pixel-size, --scale and --fps need one");
        }
        if (!host->available(&why)) throw LaunchError(why);
        return *host;
    }
    if (!HasDisplayHost()) {
        Say("this vok was built without a display host: the program runs on the headless screen");
        return *FindHost("headless");
    }
    // With a display host the virtual screen is only ever chosen: running there by itself, the
    // saver would go on unseen for ever.
    for (const HostEntry& host : Hosts()) {
        if (host.display && host.available(&why)) return host;
    }
    throw LaunchError(why +
                      "; to run on the virtual screen instead, give --headless, e.g. "
                      "vok --headless --seconds 60 --record cut.gif /s");
}

}  // namespace

int RunLauncher(int argc, char** argv, const Program& program) {
    os::KeepLargeBlocksMapped();
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.action == Options::Action::Run) {
            FinishOptions(&options, std::getenv("XSCREENSAVER_WINDOW"));
        }
    } catch (const UsageError& e) {
        std::cerr << "vok: " << e.what() << "\nTry 'vok --help' for the options.\n";
        return kBadLaunch;
    }
    if (options.action == Options::Action::Help) {
        std::cout << UsageText(HasDisplayHost());
        return 0;
    }
    if (options.action == Options::Action::ModuleDescription) {
        std::cout << (program.moduleDescription ? program.moduleDescription : "") << "\n";
        return 0;
    }
    try {
        return PickHost(options).launch(options, program);
    } catch (const LaunchError& e) {
        std::cerr << "vok: " << e.what() << "\n";
        return kBadLaunch;
    }
}

}  // namespace vok::app
