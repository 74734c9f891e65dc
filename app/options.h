// The launcher's command line: host options, then the program's command line.
//
//   vok [host options] [--] [command line]
//
// Host options start with "--" and may give their value as "--name VALUE" or "--name=VALUE".
// The first word that is not one (or the word after "--") starts the program's command line,
// which the platform passes on with its words joined by single blanks.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win16_types.h"

namespace vok::app {

struct Options {
    enum class Action { Run, Help, ModuleDescription };
    Action action = Action::Run;
    bool headless = false;  // --headless: the virtual screen, even with a display
    bool sdl = false;       // --sdl: the display, never the virtual screen
    // An option only the virtual screen has (--seconds, --input, ...), which chooses it; empty
    // for none.
    std::string headlessOption;
    // XScreenSaver's way of running a hack: -root, -window-id ID, $XSCREENSAVER_WINDOW.
    enum class XScreenSaver { None, Root, Window };
    XScreenSaver xscreensaver = XScreenSaver::None;
    unsigned long windowId = 0;
    int sound = 0;  // --sound: 1 full, 2 limited, 3 none; 0: as stored
    // --pixel-size or --scale, the later one given: each pixel of the saver's screen shows as
    // N x N on the display; 0: the host's default.
    int pixelSize = 0;
    bool showFps = false;  // --fps
    // An option only the display has (--fps, --pixel-size, --scale); empty for none.
    std::string displayOption;
    int width = 640;
    int height = 480;
    std::string desktop;
    std::string windir;
    std::optional<DWORD> endTime;  // --seconds, in ms
    std::string input;
    std::string screenshot;
    std::string record;
    int timelapse = 1;
    std::string audio;
    bool realtime = false;
    int speed = 1;            // --speed: the host's clock runs this many times faster
    std::string commandLine;  // in the platform's character set
};

// A bad command line; what() says what is wrong, the input it quotes made printable.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& what);
};

// args: the words after the program's name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// Takes $XSCREENSAVER_WINDOW (null or empty when not set) as XScreenSaver hands its window to a
// hack, checks that the options fit together, and gives the saver's switch as the command line
// in XScreenSaver's mode. Throws UsageError.
void FinishOptions(Options* o, const char* xscreensaverWindow);

// What --help prints; display: a display host was built (without one, no display option).
std::string UsageText(bool display);

}  // namespace vok::app
