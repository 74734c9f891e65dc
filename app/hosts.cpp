#include "app/hosts.h"

#include "app/headless_launch.h"
#if VOK_HOST_SDL
#include "app/display_launch.h"
#endif

namespace vok::app {
namespace {

bool Always(std::string*) {
    return true;
}

// Each host is optional at configure time (VOK_HOST_...): the table lists those built.
constexpr HostEntry kHosts[] = {
#if VOK_HOST_SDL
    {"sdl", true, DisplayReachable, LaunchOnDisplay},
#endif
    {"headless", false, Always, LaunchHeadless},
};

}  // namespace

std::span<const HostEntry> Hosts() {
    return kHosts;
}

const HostEntry* FindHost(std::string_view name) {
    for (const HostEntry& host : kHosts) {
        if (name == host.name) return &host;
    }
    return nullptr;
}

bool HasDisplayHost() {
    for (const HostEntry& host : kHosts) {
        if (host.display) return true;
    }
    return false;
}

}  // namespace vok::app
