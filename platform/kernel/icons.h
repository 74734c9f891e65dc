// Inside the platform: the pictures behind icon handles, for the dialog manager and DrawIcon.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win16_types.h"

namespace vok::kernel {

// Drawn as the platform draws icons: where transparent is 1 the screen's pixel is kept and
// XORed with colour (black keeps it unchanged), elsewhere colour replaces it.
struct IconImage {
    int width = 32;
    int height = 32;
    std::vector<std::uint32_t> colour;      // 0x00RRGGBB, rows top to bottom
    std::vector<std::uint8_t> transparent;  // 1 or 0 per pixel, same order
};

// The picture of an icon that LoadIcon gave; nullptr for anything else.
const IconImage* IconImageOf(HICON icon);

}  // namespace vok::kernel
