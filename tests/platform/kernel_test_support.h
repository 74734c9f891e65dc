// Small builders for the KERNEL tests: resource entries, modules and device-independent bitmaps
// made in memory, so each test shows exactly the bytes it reads back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/win16.h"

namespace vok::kernel::fixture {

// Builds test modules in memory: Entry describes one resource, Register packs a list of them into
// an image and registers it, and Dib makes bitmap bytes to use as an entry's data. TypeNumber
// reads the number that MAKEINTRESOURCE puts into a pointer, so it is meaningful only where
// IS_INTRESOURCE holds.
inline WORD TypeNumber(LPCSTR type) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(type));
}

inline ResourceEntry Entry(LPCSTR type, WORD number, std::string name, std::string data) {
    ResourceEntry e;
    // A type is either a number or a name; the field not chosen keeps its default.
    if (IS_INTRESOURCE(type)) {
        e.typeNumber = TypeNumber(type);
    } else {
        e.typeName = type;
    }
    e.number = number;
    e.name = std::move(name);
    e.data.assign(data.begin(), data.end());
    return e;
}

inline ResourceEntry Entry(LPCSTR type, WORD number, std::string name,
                           std::vector<std::uint8_t> data) {
    // The empty std::string selects the text overload; a byte vector here would call this function
    // again without end.
    ResourceEntry e = Entry(type, number, std::move(name), std::string());
    e.data = std::move(data);
    return e;
}

inline HINSTANCE Register(const std::vector<ResourceEntry>& entries) {
    ResourceImageBuilder builder;
    // Add's result is not looked at, so the entries given must not clash within a type.
    for (const ResourceEntry& e : entries) builder.Add(e);
    const std::vector<std::uint8_t> image = builder.Build();
    return RegisterModule(image.data(), image.size());
}

// A DIB as bitmap resources hold it. pixels are colour-table indices (or 0x00RRGGBB for 24
// bits), rows top to bottom; they are stored bottom-up unless topDown.
inline std::vector<std::uint8_t> Dib(int width, int height, int bits,
                                     const std::vector<std::uint32_t>& table,
                                     const std::vector<std::uint32_t>& pixels, bool topDown = false,
                                     std::uint32_t clrUsed = 0) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    // A negative height marks rows stored top to bottom.
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biClrUsed = clrUsed;
    // Rows are padded to whole 4-byte units: 32 pixels of 4 bits give (128 + 31) / 32 * 4 = 16
    // bytes, and 8 pixels of 1 bit still take 4.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> out(sizeof h + 4 * table.size() + stride * height, 0);
    std::memcpy(out.data(), &h, sizeof h);
    for (std::size_t i = 0; i < table.size(); ++i) {
        out[sizeof h + 4 * i] = static_cast<std::uint8_t>(table[i]);            // blue
        out[sizeof h + 4 * i + 1] = static_cast<std::uint8_t>(table[i] >> 8);   // green
        out[sizeof h + 4 * i + 2] = static_cast<std::uint8_t>(table[i] >> 16);  // red
    }
    std::uint8_t* rows = out.data() + sizeof h + 4 * table.size();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rows + stride * (topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixels[static_cast<std::size_t>(y) * width + x];
            if (bits == 24) {
                row[3 * x] = static_cast<std::uint8_t>(v);
                row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            } else {
                const int bit = x * bits;
                // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 shifts by 4 and
                // pixel 1 by 0. Values are ORed into zeroed bytes, so an index wider than its bits
                // would spill into a neighbour.
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
            }
        }
    }
    return out;
}

}  // namespace vok::kernel::fixture
