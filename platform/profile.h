// Where the settings files behind the private-profile functions live, for the launcher and
// tests to choose.
#pragma once

#include <string>

namespace vok::profile {

// The folder that holds the settings files (control.ini). Set by the launcher (or a test)
// before the program starts; made, mode 0700, when a file is first written there.
void SetSettingsFolder(std::string folder);
// The folder set, else the host's, else none (empty): with no folder, reads give their
// defaults and writes fail, so a program run without a launcher never touches a user's files.
std::string SettingsFolder();
// $VOK_WINDIR, else $XDG_CONFIG_HOME/vok, else $HOME/.config/vok; empty when none is known.
std::string DefaultSettingsFolder();

}  // namespace vok::profile
