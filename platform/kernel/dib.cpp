/*
 * Reads uncompressed bitmaps in place, without copying pixels. ParseDib checks the header and the
 * total size once, then fills a DibView with pointers into the caller's bytes, which must
 * therefore outlive the view. The pixel methods rely on those checks and do not test x and y
 * themselves, so callers stay within width and height. Stored row order is hidden by Row, which
 * lets callers count y from the top.
 */
#include "platform/kernel/dib.h"

#include <cstring>

#include "platform/win16_gdi.h"
#include "platform/win16_types.h"

namespace vok::kernel {
namespace {

constexpr int kMaxSide = 0x7FFF;

// Rows are padded to whole 32-bit units: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2
// units, so 8 bytes.
std::size_t RowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

const std::uint8_t* Row(const std::uint8_t* bits, std::size_t stride, int height, bool bottomUp,
                        int y) {
    // In a bottom-up picture of height 3, y = 0 is stored row 2.
    return bits + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
}

}  // namespace

int DibColourCount(std::uint32_t clrUsed, int bitCount) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return -1;
    // A count given for 24 or 32 bits is kept too, because the table still lies before the pixels
    // and has to be stepped over.
    if (clrUsed != 0) return clrUsed <= 256 ? static_cast<int>(clrUsed) : -1;
    return bitCount <= 8 ? 1 << bitCount : 0;
}

bool ParseDib(const std::uint8_t* data, std::size_t size, bool icon, DibView* out) {
    *out = DibView{};
    BITMAPINFOHEADER h;
    if (data == nullptr || size < sizeof h) return false;
    // Copied out because the resource bytes need not be aligned for the structure.
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < sizeof h || h.biSize > size || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return false;
    const int colours = DibColourCount(h.biClrUsed, h.biBitCount);
    if (colours < 0) return false;
    // The rows in 64 bits: the most negative height has no positive int.
    const bool bottomUp = h.biHeight > 0;
    std::int64_t rows = bottomUp ? h.biHeight : -static_cast<std::int64_t>(h.biHeight);
    if (icon) {
        // The header's height covers picture and mask together, so 64 means 32 rows of each; an
        // odd or top-down height is refused.
        if (!bottomUp || rows % 2 != 0) return false;
        rows /= 2;
    }
    if (h.biWidth < 1 || h.biWidth > kMaxSide || rows < 1 || rows > kMaxSide) return false;
    const int height = static_cast<int>(rows);

    const std::size_t tableBytes = 4 * static_cast<std::size_t>(colours);
    const std::size_t stride = RowBytes(h.biWidth, h.biBitCount);
    const std::size_t maskStride = icon ? RowBytes(h.biWidth, 1) : 0;
    // A 32 x 32 icon of 4 bits with a 40-byte header needs 40 + 64 + (16 + 4) * 32 = 744 bytes.
    const std::size_t need = h.biSize + tableBytes + (stride + maskStride) * height;
    if (need > size) return false;

    out->width = h.biWidth;
    out->height = height;
    out->bitCount = h.biBitCount;
    out->colours = colours;
    out->table = data + h.biSize;
    out->bits = out->table + tableBytes;
    out->stride = stride;
    out->bottomUp = bottomUp;
    if (icon) {
        out->maskBits = out->bits + stride * height;
        out->maskStride = maskStride;
    }
    return true;
}

int DibView::Index(int x, int y) const {
    const std::uint8_t* row = Row(bits, stride, height, bottomUp, y);
    switch (bitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
        case 8:
            return row[x];
        default:
            return 0;
    }
}

std::uint32_t DibView::Colour(int x, int y) const {
    if (bitCount >= 24) {
        const std::uint8_t* p = Row(bits, stride, height, bottomUp, y) + x * (bitCount / 8);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16);
    }
    const int index = Index(x, y);
    // A 4-bit picture may have a table of 10 colours yet hold index 12; without this test the
    // lookup would read past the table.
    if (index >= colours) return 0;
    const std::uint8_t* q = table + 4 * index;  // blue, green, red, reserved
    return (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[1]) << 8) |
           q[0];
}

bool DibView::Transparent(int x, int y) const {
    if (maskBits == nullptr) return false;
    const std::uint8_t* row = Row(maskBits, maskStride, height, bottomUp, y);
    return ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
}

}  // namespace vok::kernel
