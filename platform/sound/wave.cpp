// RIFF WAVE images as sndPlaySound gets them from memory. The only bound on the image is the
// length its RIFF header claims, so every read is checked against that length.
#include <cstring>

#include "platform/sound.h"

namespace vok::mixer {
namespace {

constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kMinRate = 8000;
constexpr std::uint32_t kMaxRate = 48000;
// Larger images are refused rather than copied: minutes of CD-quality sound.
constexpr std::uint32_t kMaxRiffLength = 64u << 20;

std::uint32_t Read16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IsTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
    std::uint32_t frameBytes = 0;
};

bool ReadFormat(const std::uint8_t* chunk, std::uint32_t length, Format* format) {
    if (length < 16) return false;
    format->channels = Read16(chunk + 2);
    format->rate = Read32(chunk + 4);
    format->bits = Read16(chunk + 14);
    format->frameBytes = format->channels * format->bits / 8;
    const std::uint32_t blockAlign = Read16(chunk + 12);
    return Read16(chunk) == kPcm && (format->channels == 1 || format->channels == 2) &&
           (format->bits == 8 || format->bits == 16) && format->rate >= kMinRate &&
           format->rate <= kMaxRate && blockAlign == format->frameBytes;
}

std::int32_t SampleAt(const std::uint8_t* p, std::uint32_t bits) {
    if (bits == 8) return (static_cast<std::int32_t>(p[0]) - 128) * 256;
    return static_cast<std::int16_t>(Read16(p));
}

void Decode(const std::uint8_t* data, std::uint32_t frames, const Format& format, Clip* clip) {
    clip->rate = static_cast<int>(format.rate);
    clip->samples.resize(frames);
    const std::uint32_t sampleBytes = format.bits / 8;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::uint8_t* frame = data + i * format.frameBytes;
        std::int32_t sum = 0;
        for (std::uint32_t c = 0; c < format.channels; ++c)
            sum += SampleAt(frame + c * sampleBytes, format.bits);
        clip->samples[i] = static_cast<std::int16_t>(sum / static_cast<int>(format.channels));
    }
}

}  // namespace

bool ParseWave(const void* image, Clip* clip, std::size_t* extent) {
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    if (!bytes || !IsTag(bytes, "RIFF")) return false;
    const std::uint32_t riffLength = Read32(bytes + 4);
    if (riffLength < 4 || riffLength > kMaxRiffLength || !IsTag(bytes + 8, "WAVE")) return false;
    const std::uint32_t end = 8 + riffLength;

    Format format;
    bool haveFormat = false;
    std::uint32_t at = 12;
    while (end - at >= 8) {
        const std::uint8_t* header = bytes + at;
        const std::uint32_t length = Read32(header + 4);
        const std::uint32_t left = end - at - 8;
        if (IsTag(header, "fmt ")) {
            if (length > left || !ReadFormat(header + 8, length, &format)) return false;
            haveFormat = true;
        } else if (IsTag(header, "data")) {
            // The samples come after the format; a data chunk before it is malformed.
            if (!haveFormat) return false;
            const std::uint32_t frames = (length < left ? length : left) / format.frameBytes;
            Decode(header + 8, frames, format, clip);
            *extent = at + 8 + frames * format.frameBytes;
            return true;
        }
        // A chunk that runs past the end ends the walk: the image lacks its samples. Checked
        // first so that the step below cannot wrap around.
        if (length > left) break;
        // Chunks of odd length are followed by a pad byte.
        const std::uint32_t step = 8 + length + (length & 1);
        at = step > end - at ? end : at + step;
    }
    return false;
}

}  // namespace vok::mixer
