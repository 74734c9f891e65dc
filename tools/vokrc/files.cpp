#include "tools/vokrc/files.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/kernel_dib.h"
#include "platform/win16_types.h"
#include "tools/vokrc/lexer.h"

namespace vokrc {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Where the colour rows start when they follow the colour table directly, as the loaders
// expect.
std::size_t PackedPixelOffset(const std::uint8_t* dib) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    return h.biSize +
           4 * static_cast<std::size_t>(vok::kernel::DibColourCount(h.biClrUsed, h.biBitCount));
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& script,
                                        int line) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(script, line, "cannot read '" + path + "'");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> BitmapResource(const std::string& path, const std::string& script,
                                         int line) {
    const std::vector<std::uint8_t> file = ReadWholeFile(path, script, line);
    auto fail = [&](const std::string& why) {
        throw ScriptError(script, line, "'" + path + "' " + why);
    };
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        fail("is not a bitmap file");
    const std::uint8_t* dib = file.data() + kFileHeaderSize;
    const std::size_t size = file.size() - kFileHeaderSize;
    vok::kernel::DibView view;
    if (!vok::kernel::ParseDib(dib, size, false, &view))
        fail("is not a whole uncompressed bitmap of 1, 4, 8, 24 or 32 bits");
    if (Read32(file.data() + 10) != kFileHeaderSize + PackedPixelOffset(dib))
        fail("does not start its pixels right after its colour table");
    return std::vector<std::uint8_t>(file.begin() + kFileHeaderSize, file.end());
}

std::vector<std::uint8_t> IconResource(const std::string& path, const std::string& script,
                                       int line) {
    const std::vector<std::uint8_t> file = ReadWholeFile(path, script, line);
    auto fail = [&](const std::string& why) {
        throw ScriptError(script, line, "'" + path + "' " + why);
    };
    if (file.size() < kIconDirSize || Read16(file.data()) != 0 || Read16(file.data() + 2) != 1)
        fail("is not an icon file");
    const std::size_t count = Read16(file.data() + 4);
    if (file.size() < kIconDirSize + count * kIconEntrySize) fail("is cut short");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = file.data() + kIconDirSize + i * kIconEntrySize;
        if (e[0] != 32 || e[1] != 32) continue;
        const std::size_t size = Read32(e + 8), offset = Read32(e + 12);
        if (offset > file.size() || size > file.size() - offset) fail("is cut short");
        vok::kernel::DibView view;
        if (!vok::kernel::ParseDib(file.data() + offset, size, true, &view) || view.width != 32 ||
            view.height != 32)
            fail("holds no readable 32 x 32 image");
        if (PackedPixelOffset(file.data() + offset) + (view.stride + view.maskStride) * 32 != size)
            fail("has an image whose size does not match its header");
        return std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(offset),
                                         file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    }
    fail("has no 32 x 32 image");
    return {};
}

}  // namespace vokrc
