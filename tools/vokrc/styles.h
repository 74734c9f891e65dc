// Names of the window, dialog, button, edit and static style constants a script may use.
#pragma once

#include <cstdint>
#include <string>

namespace vokrc {

// False when name is not a style constant.
bool StyleConstant(const std::string& name, std::uint32_t* value);

}  // namespace vokrc
