/*
 * Converts between PNG files and pixels held as 0x00RRGGBB words. Reading uses libpng's simplified
 * interface in two steps, header then pixels, so the size is checked before memory is taken, and
 * flattens each RGBA pixel on black. Writing uses the row-based interface, whose errors leave
 * WriteRows by longjmp. WritePng therefore owns the file and the row buffer and releases them
 * whichever way WriteRows ends. Failures come back as false with a message that starts with the
 * path.
 */
#include "host/common/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vok::common {
namespace {

// Bigger pictures than this are refused rather than risk exhausting memory.
constexpr png_uint_32 kMaxSide = 16384;

std::string Failure(const std::string& path, const std::string& what) {
    return path + ": " + what;
}

// Carries libpng's message out of the longjmp. A plain array needs no destructor, so the jump may
// pass over its users.
struct PngProblem {
    char message[160] = "";
};

// libpng requires that an error handler does not return. This one keeps at most 159 characters of
// the text and jumps to the setjmp in WriteRows.
[[noreturn]] void OnPngError(png_structp png, png_const_charp text) {
    auto* problem = static_cast<PngProblem*>(png_get_error_ptr(png));
    std::snprintf(problem->message, sizeof problem->message, "%s", text);
    png_longjmp(png, 1);
}

// Passing an empty handler keeps libpng from printing warnings to stderr, its default.
void OnPngWarning(png_structp, png_const_charp) {}

// A row at a time, so that a screen is written without a copy of it: the same chunks and
// compression as libpng's simplified writer (8-bit RGB, sRGB). No C++ object lives here, as
// an error leaves by longjmp.
bool WriteRows(std::FILE* file, const std::uint32_t* pixels, int stride, int width, int height,
               png_byte* row, PngProblem* problem) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, problem, OnPngError, OnPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first and 1 when OnPngError jumps back, so later errors end in this
    // cleanup too. info is set before setjmp and not changed until it is destroyed, so its value
    // still holds after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The cast comes before the multiplication, so the row offset is computed in size_t and
        // not in int.
        const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            // The casts keep the low byte: 0x123456 gives 0x12, 0x34 and 0x56, and the top byte of
            // the word is ignored.
            row[x * 3 + 0] = static_cast<png_byte>(from[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(from[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(from[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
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

// Scales each channel by alpha, with 127 added to round to nearest: 201 at alpha 128 gives (25728
// + 127) / 255 = 101, where plain division gives 100. Alpha 255 leaves a channel unchanged and
// alpha 0 gives black. The top byte of the result is 0.
std::uint32_t OverBlack(const png_byte* rgba) {
    auto scale = [&](int c) { return static_cast<std::uint32_t>((c * rgba[3] + 127) / 255); };
    return (scale(rgba[0]) << 16) | (scale(rgba[1]) << 8) | scale(rgba[2]);
}

}  // namespace

bool ReadPng(const std::string& path, host::Picture* out, std::string* error) {
    if (!CheckReadable(path, error)) return false;
    png_image image;
    // libpng wants the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = Failure(path, std::string("not a readable PNG (") + image.message + ")");
        return false;
    }
    // Only the header has been read here. The limit keeps the buffer below to at most 16384 *
    // 16384 * 4 bytes, 1 GiB, and lets both sides fit in an int. Leaving before the finishing call
    // means libpng's state must be freed by hand.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        *error = Failure(path, "picture size " + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + " is not supported (at most " +
                                   std::to_string(kMaxSide) + " on a side)");
        return false;
    }
    // Must be set before the buffer is sized: PNG_IMAGE_SIZE depends on it, and it makes libpng
    // convert the picture to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        *error = Failure(path, std::string("damaged PNG (") + image.message + ")");
        png_image_free(&image);
        return false;
    }
    // out is touched only from here on, so a failed read leaves the caller's picture as it was.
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
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = Failure(path, std::strerror(errno));
        return false;
    }
    PngProblem problem;
    // The extra byte keeps the request above zero, since malloc(0) may return null and would be
    // reported as out of memory.
    auto* row = static_cast<png_byte*>(std::malloc(static_cast<std::size_t>(width) * 3 + 1));
    const bool written =
        row != nullptr && WriteRows(file, pixels, stride, width, height, row, &problem);
    std::free(row);
    // Buffered bytes may fail only when they reach the disk, so encoding without an error is not
    // enough. errno is saved because fclose can overwrite it.
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        *error = Failure(path, std::string("cannot write PNG (") +
                                   (row == nullptr ? "out of memory" : problem.message) + ")");
        return false;
    }
    if (!flushed || !closed) {
        *error = Failure(path, std::strerror(flushed ? errno : savedErrno));
        return false;
    }
    return true;
}

}  // namespace vok::common
