/*
 * Turns grids of colour indices into complete .bmp and .ico files, built in memory from front to
 * back. Pixels are packed by Rows before anything else is written, because the headers that
 * precede them carry the packed size; BmpFile and IcoFile then append headers, colour table and
 * rows in file order. Numbers go out byte by byte, lowest first, so the result does not depend on
 * the machine's byte order.
 */
#include "tools/vokgen/picture.h"

namespace vokgen {

const std::array<Rgb, 16> kVgaColours = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

namespace {

void Put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Bytes in a row, rounded up to whole 32-bit words: 22 pixels at 4 bits are 88 bits, so 3 words or
// 12 bytes.
std::size_t Stride(int width, int bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

void InfoHeader(Bytes& out, int width, int height, int bits, std::uint32_t imageBytes) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);  // colour count follows from the depth
    Put32(out, 0);
}

void Colours(Bytes& out, const Rgb* colours, int count) {
    for (int i = 0; i < count; ++i) {
        out.push_back(colours[i].b);
        out.push_back(colours[i].g);
        out.push_back(colours[i].r);
        out.push_back(0);
    }
}

// Rows bottom-up, each padded to 4 bytes.
template <class PixelBits>
Bytes Rows(int width, int height, int bits, PixelBits pixel) {
    const std::size_t stride = Stride(width, bits);
    Bytes out(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const unsigned v = pixel(x, y);
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits of a byte: at 1 bit, x = 10 lands in byte
            // 1 with a shift of 5. The OR relies on the buffer starting as zeros and on v fitting
            // in the given bits, or neighbouring pixels would mix.
            row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
        }
    }
    return out;
}

Bytes BmpFile(const Picture& p, int bits, const Rgb* colours, int count, const Bytes& rows) {
    // File header, info header and four bytes a colour: 118 for 16 colours, 62 for 2.
    const std::uint32_t offset = 14 + 40 + 4 * count;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + static_cast<std::uint32_t>(rows.size()));
    Put32(out, 0);
    Put32(out, offset);
    InfoHeader(out, p.width, p.height, bits, static_cast<std::uint32_t>(rows.size()));
    Colours(out, colours, count);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

}  // namespace

Bytes BmpFile4(const Picture& p) {
    const Bytes rows = Rows(p.width, p.height, 4, [&](int x, int y) { return p.At(x, y) & 0xFu; });
    return BmpFile(p, 4, kVgaColours.data(), 16, rows);
}

Bytes BmpFile1(const Picture& p) {
    static const Rgb kMono[2] = {{0, 0, 0}, {255, 255, 255}};
    const Bytes rows =
        Rows(p.width, p.height, 1, [&](int x, int y) { return p.At(x, y) ? 1u : 0u; });
    return BmpFile(p, 1, kMono, 2, rows);
}

// p must be 32 x 32 and transparent must hold 1024 entries, row by row from the top; neither is
// checked here.
Bytes IcoFile(const Picture& p, const std::vector<bool>& transparent) {
    const Bytes colour = Rows(32, 32, 4, [&](int x, int y) { return p.At(x, y) & 0xFu; });
    const Bytes mask = Rows(32, 32, 1, [&](int x, int y) {
        return transparent[static_cast<std::size_t>(y) * 32 + x] ? 1u : 0u;
    });
    // Info header, 16 colours, 512 bytes of colour rows and 128 of mask rows: 744.
    const std::uint32_t imageBytes =
        static_cast<std::uint32_t>(40 + 64 + colour.size() + mask.size());
    Bytes out;
    Put16(out, 0);  // icon directory: reserved, type 1 (icon), one image
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(32);  // width, height, colours, reserved
    out.push_back(32);
    out.push_back(16);
    out.push_back(0);
    Put16(out, 1);  // planes, bits
    Put16(out, 4);
    Put32(out, imageBytes);
    Put32(out, 6 + 16);
    // The height is doubled to 64 because an icon's header counts the colour rows and the mask
    // rows together.
    InfoHeader(out, 32, 64, 4, static_cast<std::uint32_t>(colour.size() + mask.size()));
    Colours(out, kVgaColours.data(), 16);
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

}  // namespace vokgen
