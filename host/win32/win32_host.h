// The Win32 host: the platform on a Windows desktop. Its screen is the whole virtual screen
// (every monitor) for the saver, a window's picture scaled down to fit for the preview of the
// Screen Saver Settings page, and the primary monitor for the dialogs, which show as windows of
// their own. No system header here, so that the launcher can include it beside the platform's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host.h"

namespace vok::win32 {

struct Win32Config {
    enum class Mode {
        Saver,    // the saver: a topmost window over all monitors, the desktop captured first
        Dialogs,  // the configuration and password dialogs in windows of their own
        Preview,  // a child window of `window`, scaled down, silent, deaf to input
    };
    Mode mode = Mode::Dialogs;
    // Preview: the parent window; Dialogs: the owner of the dialogs' windows (0: none).
    std::uintptr_t window = 0;
    std::string settingsFolder;
    std::function<void(const std::string&)> say;  // messages for the user
};

// Registers the window class and reads the screen; null with the reason when it cannot.
std::unique_ptr<host::Host> OpenWin32Host(const Win32Config& config, std::string* error);

}  // namespace vok::win32
