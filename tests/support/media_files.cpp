/*
 * Turns GIF and WAV files back into plain values a test can compare. The GIF reader paints on one
 * canvas kept from frame to frame and stores a copy of it with each image; the WAV reader takes
 * its fields from fixed offsets. Sound onsets are then worked out from the WAV's samples and rate.
 * Input that cannot be read adds a test failure and still gives a value, so the caller runs on.
 */
#include "tests/support/media_files.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/scratch_folder.h"

namespace vok::test {

host::Picture Filled(int width, int height, std::uint32_t colour) {
    return {width, height, std::vector<std::uint32_t>(std::size_t(width) * height, colour)};
}

Gif ReadGif(const std::string& path) {
    Gif out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path;
        // A failed open leaves no handle; a failed DGifSlurp leaves one that must still be closed.
        if (gif != nullptr) DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    host::Picture canvas = Filled(out.width, out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
                out.loops = true;
            }
        }
        GraphicsControlBlock control{};
        control.DelayTime = -1;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        // The loops below write into the canvas without a check of their own, so a box past its
        // edges has to stop here. Earlier frames stay in the result.
        if (map == nullptr || d.Left < 0 || d.Top < 0 || d.Left + d.Width > out.width ||
            d.Top + d.Height > out.height) {
            ADD_FAILURE() << path << ": frame " << i << " has no colours or leaves the screen";
            break;
        }
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) continue;  // the frame before shows
                if (index >= map->ColorCount) {
                    ADD_FAILURE() << path << ": frame " << i << " names colour " << index;
                    continue;
                }
                const GifColorType c = map->Colors[index];
                // Red 255, green 128 and blue 0 give 0xFF8000.
                canvas.pixels[std::size_t(d.Top + y) * out.width + d.Left + x] =
                    (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
            }
        }
        out.frames.push_back({control.DelayTime, control.DisposalMode,
                              vok::host::Rect{d.Left, d.Top, d.Left + d.Width, d.Top + d.Height},
                              canvas});
    }
    DGifCloseFile(gif, &error);
    return out;
}

Wav ReadWav(const std::string& path) {
    const std::string b = ReadFile(path);
    Wav w;
    if (b.size() < 44) {
        ADD_FAILURE() << path << " is too short for a WAV file";
        return w;
    }
    // Through unsigned char, since a negative char would spread its sign over the higher byte. Low
    // bytes come first: 0x44, 0xAC reads as 0xAC44, 44100.
    auto u8 = [&](std::size_t at) { return static_cast<unsigned char>(b[at]); };
    auto u16 = [&](std::size_t at) { return std::uint16_t(u8(at) | (u8(at + 1) << 8)); };
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(u16(at) | (std::uint32_t(u16(at + 2)) << 16));
    };
    auto text = [&](std::size_t at) { return b.substr(at, 4); };
    w.riff = text(0), w.riffSize = u32(4), w.wave = text(8), w.fmt = text(12), w.fmtSize = u32(16);
    w.format = u16(20), w.channels = u16(22), w.rate = u32(24), w.byteRate = u32(28);
    w.blockAlign = u16(32), w.bits = u16(34), w.data = text(36), w.dataSize = u32(40);
    // Samples run to the file's end, whatever dataSize says; a single byte left over is not read.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(std::int16_t(u16(at)));
    return w;
}

std::vector<int> SoundOnsets(const Wav& wav, int minSilenceMs) {
    std::vector<int> onsets;
    if (wav.rate == 0) return onsets;
    const long long minSilence = static_cast<long long>(wav.rate) * minSilenceMs / 1000;
    // Starts as if enough silence had passed, so that sound at the first sample counts as an onset
    // at 0.
    long long silent = minSilence;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        if (std::abs(wav.samples[i]) > 300) {
            // With a rate of 8000 and minSilenceMs 50, a loud sample at index 4000 after 400 quiet
            // ones gives 500. The index counts single samples, so times hold for one channel.
            if (silent >= minSilence) onsets.push_back(static_cast<int>(i * 1000 / wav.rate));
            // Dips shorter than minSilence, as where a wave crosses zero, are forgotten here and
            // start no new onset.
            silent = 0;
        } else {
            ++silent;
        }
    }
    return onsets;
}

}  // namespace vok::test
