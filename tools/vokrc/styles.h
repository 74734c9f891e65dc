// Names of the window, dialog, button, edit and static style constants a script may use, and of
// the OK and Cancel buttons' ids.
#pragma once

#include <cstdint>
#include <string>

namespace vokrc {

// False when name is none of those constants.
bool StyleConstant(const std::string& name, std::uint32_t* value);

}  // namespace vokrc
