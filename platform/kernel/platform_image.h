// The platform's own resources (the stock icons), compiled from platform/resources/platform.rc.
#pragma once

#include <cstdint>
#include <span>

namespace vok::kernel {

std::span<const std::uint8_t> PlatformImage();

}  // namespace vok::kernel
