// Starting and stopping the platform: the window system on the host's screen, the dialog
// manager's classes and frames over it, then the cursor.
#include "platform/platform.h"

#include "platform/dialog/internal.h"
#include "platform/user/internal.h"

namespace vok::platform {

bool Start(host::Host* host) {
    if (!user::StartWindowSystem(host)) return false;
    dialog::InstallDialogManager();  // the control classes and the frames
    user::PlaceCursor(host);
    return true;
}

void Stop() {
    user::StopWindowSystem();
}

void PresentNow() {
    user::PresentDamage();
}

host::Picture Screenshot() {
    const gdi::Surface& screen = gdi::Screen();
    host::Picture picture{screen.width, screen.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(screen.width) * screen.height);
    for (int y = 0; y < screen.height; ++y) {
        picture.pixels.insert(picture.pixels.end(), screen.Row32(y),
                              screen.Row32(y) + screen.width);
    }
    return picture;
}

}  // namespace vok::platform
