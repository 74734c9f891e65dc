// The command line Windows gives a screen saver, read before the program sees its own:
//
//   vok.scr [--windir DIR] [/s | /c | /c:HWND | /p HWND | /p:HWND | /a HWND]
//
// Letter case is ignored, "-" may stand for "/", and a window's number follows a blank or a
// colon. /s runs the saver; /c opens the configuration dialog, owned by the window when one is
// given; /p draws a live preview inside the window (the Settings page's little monitor); /a
// opens the change-password dialog; nothing opens the configuration dialog too.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vok::app::win32 {

struct SaverCommand {
    enum class Action { Configure, Saver, Preview, ChangePassword, Help, ModuleDescription };
    Action action = Action::Configure;
    bool switchGiven = false;   // /c itself, not the empty command line
    std::uintptr_t window = 0;  // /p's parent, /c's and /a's owner; 0 for none
    std::string windir;         // --windir: the folder holding control.ini
    // What the program's own command line becomes: "/s", "/c" or nothing.
    std::string ProgramCommandLine() const;
};

// What() names the word that is wrong.
class SaverUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// args: the words after the program's name, in UTF-8. Throws SaverUsageError.
SaverCommand ParseSaverCommandLine(const std::vector<std::string>& args);

// What --help prints.
const char* SaverUsageText();

}  // namespace vok::app::win32
