// Readers of the files the hosts write (animated GIF, WAV), decoding them with other code than
// the writers under test, so that a writer's fault shows instead of being read back as meant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vok::test {

// A picture of one colour.
host::Picture Filled(int width, int height, std::uint32_t colour);

// One image of an animated GIF and the whole picture after it is drawn.
struct GifFrame {
    int delay = -1;  // hundredths of a second to the next frame
    int disposal = -1;
    vok::host::Rect box;
    host::Picture canvas;  // 0x00RRGGBB
};

struct Gif {
    int width = 0;
    int height = 0;
    bool loops = false;
    std::vector<GifFrame> frames;
};

// Decodes with giflib's reader and draws each frame over the ones before it. A file that does
// not decode, or a frame outside the screen, fails the test.
Gif ReadGif(const std::string& path);

// A WAV file's header fields as they stand in the 44 bytes of a plain PCM file, and the
// 16-bit samples after them.
struct Wav {
    std::string riff, wave, fmt, data;
    std::uint32_t riffSize = 0, fmtSize = 0, rate = 0, byteRate = 0, dataSize = 0;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::vector<std::int16_t> samples;
};
// A file shorter than the header fails the test.
Wav ReadWav(const std::string& path);

// The times (ms) at which sound starts after at least minSilenceMs of silence.
std::vector<int> SoundOnsets(const Wav& wav, int minSilenceMs);

}  // namespace vok::test
