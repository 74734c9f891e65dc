// The recording's one palette: black, white, greys and the 16 standard display colours, and
// the rest taken from the desktop picture (the picture the saver cuts up), so the frames look
// like the screen. Screen colours are mapped to the nearest entry, with a cache.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vok::headless {

class GifPalette {
  public:
    static constexpr int kSize = 256;

    explicit GifPalette(const host::Picture& source);

    const std::array<std::uint32_t, kSize>& Colours() const { return colours_; }
    std::uint8_t Nearest(std::uint32_t rgb);

  private:
    std::uint8_t Search(std::uint32_t rgb) const;

    std::array<std::uint32_t, kSize> colours_{};
    int used_ = 0;
    // Direct-mapped: an entry holds the colour with bit 24 set, and its index.
    std::vector<std::uint32_t> cacheKeys_;
    std::vector<std::uint8_t> cacheIndices_;
};

}  // namespace vok::headless
