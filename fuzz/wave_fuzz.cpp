// RIFF WAVE images as sndPlaySound takes them from memory. The image's only bound is the length
// its RIFF header gives, so inputs that claim more than they hold are skipped: every read the
// parser makes must then stay inside the input (the sanitizer sees the input's exact size).
#include <cstdlib>
#include <cstring>

#include "platform/sound.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    const std::uint32_t riff = static_cast<std::uint32_t>(data[4]) | (data[5] << 8) |
                               (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
    if (std::memcmp(data, "RIFF", 4) == 0 && riff > size - 8) return 0;

    vok::mixer::Clip clip;
    std::size_t extent = 0;
    if (!vok::mixer::ParseWave(data, &clip, &extent)) return 0;
    Check(extent <= size && extent <= 8 + static_cast<std::size_t>(riff));
    Check(clip.rate >= 8000 && clip.rate <= 48000);
    // At least one byte a sample, all of them inside the extent.
    Check(clip.samples.size() <= extent);
    return 0;
}
