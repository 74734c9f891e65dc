// Helpers for the host tests: a scratch folder and readers that decode what the host wrote,
// independently of the writers under test.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vok::headless::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp writes the unique name over the six X's in place, so it needs a writable string
        // that ends in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "vok-host-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failure instead of throwing, which must not
        // happen in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector, which ReadWav then reports as too short.
inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the file is complete when this
// returns. Earlier content is replaced.
inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline host::Picture Filled(int w, int h, std::uint32_t colour) {
    return {w, h, std::vector<std::uint32_t>(std::size_t(w) * h, colour)};
}

// One image of an animated GIF and the whole picture after it is drawn.
struct GifFrame {
    // In hundredths of a second, as GIF stores it.
    int delay = -1;
    int disposal = -1;
    RECT box;
    host::Picture canvas;
};

struct Gif {
    int width = 0;
    int height = 0;
    bool loops = false;
    std::vector<GifFrame> frames;
};

// Decodes with giflib's reader and draws each frame over the ones before it.
inline Gif ReadGif(const std::string& path) {
    Gif out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // DGifSlurp loads all images with their extension blocks. On failure the test is marked as
    // failed but runs on with a Gif that has no frames.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path;
        if (gif != nullptr) DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // The canvas carries over from frame to frame, and each frame keeps a copy of it. The disposal
    // mode is recorded but does not change the drawing.
    host::Picture canvas = Filled(out.width, out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            // The block's bytes have no terminator, so the length is checked before 11 of them are
            // compared. Finding the block is enough; the repeat count is not read.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
                out.loops = true;
            }
        }
        GraphicsControlBlock control{};
        control.DelayTime = -1;
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& d = image.ImageDesc;
        // A frame's own colour table takes precedence over the file's shared one.
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
                // Frame coordinates are moved to the canvas: with Left 10, Top 20 and a width of
                // 640, the frame's pixel 1,2 lands at 22 * 640 + 11 = 14091.
                canvas.pixels[std::size_t(d.Top + y) * out.width + d.Left + x] =
                    (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
            }
        }
        out.frames.push_back({control.DelayTime, control.DisposalMode,
                              RECT{d.Left, d.Top, d.Left + d.Width, d.Top + d.Height}, canvas});
    }
    DGifCloseFile(gif, &error);
    return out;
}

struct Wav {
    std::string riff, wave, fmt, data;
    std::uint32_t riffSize = 0, fmtSize = 0, rate = 0, byteRate = 0, dataSize = 0;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

inline Wav ReadWav(const std::string& path) {
    const auto b = FileBytes(path);
    Wav w;
    // 44 bytes hold the header when a 16-byte format chunk is followed directly by the data chunk.
    // The fixed offsets below rely on that layout.
    if (b.size() < 44) {
        ADD_FAILURE() << path << " is too short for a WAV file";
        return w;
    }
    // WAV numbers are little-endian and are put together bytewise, whatever the machine's order:
    // 44 AC 00 00 gives 0xAC44, or 44100.
    auto u16 = [&](std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(u16(at) | (std::uint32_t(u16(at + 2)) << 16));
    };
    auto text = [&](std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
    w.riff = text(0), w.riffSize = u32(4), w.wave = text(8), w.fmt = text(12), w.fmtSize = u32(16);
    w.format = u16(20), w.channels = u16(22), w.rate = u32(24), w.byteRate = u32(28);
    w.blockAlign = u16(32), w.bits = u16(34), w.data = text(36), w.dataSize = u32(40);
    // Samples run to the end of the file, not to dataSize, so a test can compare the two. An odd
    // last byte is left out.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(std::int16_t(u16(at)));
    return w;
}

}  // namespace vok::headless::testing
