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

}  // namespace vok::platform
