#include "host/common/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vok::common {
namespace {

// Bigger pictures than this are refused rather than risk exhausting memory.
constexpr png_uint_32 kMaxSide = 16384;

std::string Failure(const std::string& path, const std::string& what) {
    return path + ": " + what;
}

// Opens the file ourselves first, so that a missing or unreadable file gets the system's reason.
bool CheckReadable(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = Failure(path, std::strerror(errno));
        return false;
    }
    std::fclose(file);
    return true;
}

std::uint32_t OverBlack(const png_byte* rgba) {
    auto scale = [&](int c) { return static_cast<std::uint32_t>((c * rgba[3] + 127) / 255); };
    return (scale(rgba[0]) << 16) | (scale(rgba[1]) << 8) | scale(rgba[2]);
}

}  // namespace

bool ReadPng(const std::string& path, host::Picture* out, std::string* error) {
    if (!CheckReadable(path, error)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = Failure(path, std::string("not a readable PNG (") + image.message + ")");
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        *error = Failure(path, "picture size " + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + " is not supported (at most " +
                                   std::to_string(kMaxSide) + " on a side)");
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        *error = Failure(path, std::string("damaged PNG (") + image.message + ")");
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.resize(static_cast<std::size_t>(out->width) * out->height);
    for (std::size_t i = 0; i < out->pixels.size(); ++i) out->pixels[i] = OverBlack(&rgba[i * 4]);
    return true;
}

bool WritePng(const std::string& path, const host::Picture& picture, std::string* error) {
    return WritePng(path, picture.pixels.data(), picture.width, picture.width, picture.height,
                    error);
}

bool WritePng(const std::string& path, const std::uint32_t* pixels, int stride, int width,
              int height, std::string* error) {
    std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
        png_byte* out = &rgb[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            out[x * 3 + 0] = static_cast<png_byte>(row[x] >> 16);
            out[x * 3 + 1] = static_cast<png_byte>(row[x] >> 8);
            out[x * 3 + 2] = static_cast<png_byte>(row[x]);
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = Failure(path, std::strerror(errno));
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        *error = Failure(path, std::string("cannot write PNG (") + image.message + ")");
        return false;
    }
    if (!flushed || !closed) {
        *error = Failure(path, std::strerror(flushed ? errno : savedErrno));
        return false;
    }
    return true;
}

}  // namespace vok::common
