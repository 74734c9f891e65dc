// The program's resource image, compiled from resources/vok.rc at build time. The launcher
// registers it as the program's module (vok::kernel::RegisterModule).
#pragma once

#include <cstdint>
#include <span>

namespace vok::resources {

std::span<const std::uint8_t> Image();

}  // namespace vok::resources
