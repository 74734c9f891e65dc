// PNG files of pictures in the display format: the desktop picture in, screenshots out.
#pragma once

#include <string>

#include "platform/host.h"

namespace vok::common {

// Reads a PNG of any colour type and bit depth; alpha is composited on black. On failure gives
// false and a message that names the file.
bool ReadPng(const std::string& path, host::Picture* out, std::string* error);

// Writes an 8-bit RGB PNG. The same picture always gives the same bytes (no time stamps).
bool WritePng(const std::string& path, const host::Picture& picture, std::string* error);
// The same from pixels held elsewhere (a screen): rows of width pixels, stride pixels apart.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int stride, int width,
              int height, std::string* error);

}  // namespace vok::common
