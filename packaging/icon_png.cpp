/*
 * Turns the bytes of an icon file into a PNG in three separate steps that share no state: decode
 * the largest image to RGBA, resample it, and write it out. The RgbaPicture carries the result
 * from one step to the next, with four bytes a pixel and no padding between rows. Reading and
 * writing report faults by throwing.
 */
#include "packaging/icon_png.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "platform/kernel/dib.h"

namespace vok::packaging {
namespace {

// The file starts with a header of three 16-bit words, the last being the image count, followed by
// one fixed-size entry per image.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

// Assembled byte by byte, lowest first, so neither the machine's byte order nor the pointer's
// alignment matters.
std::uint32_t Read16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}
std::uint32_t Read32(const std::uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

}  // namespace

RgbaPicture ReadIcon(const std::vector<std::uint8_t>& file) {
    // The size test comes first, so the two header words are read from bytes that exist.
    if (file.size() < kDirectorySize || Read16(file.data()) != 0 || Read16(file.data() + 2) != 1) {
        throw std::runtime_error("not an icon file");
    }
    const std::size_t count = Read16(file.data() + 4);
    // Three images, for example, need 6 + 3 * 16 = 54 bytes before any image data.
    if (file.size() < kDirectorySize + count * kEntrySize) {
        throw std::runtime_error("the icon directory is cut short");
    }
    kernel::DibView best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = file.data() + kDirectorySize + i * kEntrySize;
        const std::size_t size = Read32(entry + 8), offset = Read32(entry + 12);
        kernel::DibView view;
        // Comparing size with what remains after offset avoids the sum offset + size, which could
        // wrap where size_t has 32 bits.
        if (offset > file.size() || size > file.size() - offset ||
            !kernel::ParseDib(file.data() + offset, size, true, &view)) {
            // One unreadable image rejects the whole file, even if a larger one was fine; the
            // message counts images from 1.
            throw std::runtime_error("image " + std::to_string(i + 1) + " is not readable");
        }
        // Sizes come from the parsed images, not from the directory entries. Among images of equal
        // area the first is kept.
        if (view.width * view.height > best.width * best.height) best = view;
    }
    if (best.width == 0) throw std::runtime_error("the icon file holds no image");

    RgbaPicture picture{best.width, best.height, {}};
    picture.rgba.reserve(static_cast<std::size_t>(best.width) * best.height * 4);
    for (int y = 0; y < best.height; ++y) {
        for (int x = 0; x < best.width; ++x) {
            const bool shown = !best.Transparent(x, y);
            // Transparent pixels are stored as black with alpha 0; their colour is not read.
            const std::uint32_t colour = shown ? best.Colour(x, y) : 0;
            picture.rgba.push_back(static_cast<std::uint8_t>(colour >> 16));
            picture.rgba.push_back(static_cast<std::uint8_t>(colour >> 8));
            picture.rgba.push_back(static_cast<std::uint8_t>(colour));
            picture.rgba.push_back(shown ? 255 : 0);
        }
    }
    return picture;
}

RgbaPicture Scaled(const RgbaPicture& picture, int width, int height) {
    // In units of 1/width (across) and 1/height (down) of a new pixel, old pixel i spans
    // [i * width, (i + 1) * width) and new pixel o spans [o * picture.width, ...): their overlap
    // is the old pixel's share, in whole numbers.
    auto overlap = [](int oldIndex, int oldStep, int newIndex, int newStep) {
        // Going from 3 pixels across to 2, old pixels span [0, 2), [2, 4), [4, 6) and new ones [0,
        // 3), [3, 6). New pixel 0 thus takes 2 units of old pixel 0 and 1 of old pixel 1.
        const long first = std::max<long>(long{oldIndex} * oldStep, long{newIndex} * newStep);
        const long last =
            std::min<long>(long{oldIndex + 1} * oldStep, long{newIndex + 1} * newStep);
        return std::max<long>(last - first, 0);
    };
    RgbaPicture out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int oy = 0; oy < height; ++oy) {
        // The first row is rounded down and the end row up, so partly covered rows are included:
        // from 3 rows to 2, new row 1 reads old rows 1 and 2.
        const int y0 = oy * picture.height / height;
        const int y1 = ((oy + 1) * picture.height + height - 1) / height;
        for (int ox = 0; ox < width; ++ox) {
            const int x0 = ox * picture.width / width;
            const int x1 = ((ox + 1) * picture.width + width - 1) / width;
            long long alpha = 0, colour[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const long wy = overlap(y, height, oy, picture.height);
                for (int x = x0; x < x1; ++x) {
                    const long w = wy * overlap(x, width, ox, picture.width);
                    const std::uint8_t* p = &picture.rgba[(std::size_t(y) * picture.width + x) * 4];
                    alpha += w * p[3];
                    for (int c = 0; c < 3; ++c) colour[c] += w * p[3] * p[c];
                }
            }
            std::uint8_t* q = &out.rgba[(std::size_t(oy) * width + ox) * 4];
            // The weights of one new pixel add up to this, since it spans picture.width units
            // across and picture.height down. Adding half the divisor below rounds to nearest.
            const long long area = static_cast<long long>(picture.width) * picture.height;
            q[3] = static_cast<std::uint8_t>((alpha + area / 2) / area);
            for (int c = 0; c < 3; ++c) {
                // Divided by the summed alpha, not the area. An opaque red pixel and a transparent
                // one merged into one give alpha 128, yet red stays 255. A sum of 0 must be caught
                // before the division.
                q[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>((colour[c] + alpha / 2) / alpha);
            }
        }
    }
    return out;
}

void WritePng(const std::string& path, const RgbaPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are packed without gaps, as RgbaPicture stores
    // them.
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error(path + ": cannot write the PNG (" + why + ")");
    }
}

}  // namespace vok::packaging
