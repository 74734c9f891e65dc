#include "engine/frames.h"

namespace engine {

FrameEntry FrameTable[kFrameRows];

const SpriteSet SpriteSetTable[kSpriteSets] = {
    {"VOK_%02d", "Z_VOK_%02d", 10, 10},  // the blade
    {"", "", 0, 0},                      // falling pieces draw from the snapshot
    {"", "", 0, 0},                      // dust draws single pixels
};

std::int16_t FirstRow[kSpriteSets];
std::int16_t NextFreeRow = 0;

namespace {

HINSTANCE Module;

// Colours in the table before the pixel rows; -1 for a depth this loader does not read.
std::int64_t ColourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) return header.biClrUsed;
    switch (header.biBitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        case 24:
            return 0;
        default:
            return -1;
    }
}

// The resource is the program's own, but a damaged one must not make us read past its end:
// the colour table and every pixel row the header announces must lie inside it.
bool PixelsFit(const BITMAPINFOHEADER& header, std::int64_t colours, DWORD size) {
    const std::int64_t bits = header.biBitCount;
    const std::int64_t width = header.biWidth;
    const std::int64_t height =
        header.biHeight < 0 ? -std::int64_t{header.biHeight} : std::int64_t{header.biHeight};
    if (width <= 0 || height == 0 || bits == 0 || bits > 32) return false;
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    return header.biSize + 4 * colours + stride * height <= size;
}

// Steps 3 to 6 of loading a frame: the device bitmap and the size from the image's header.
void ConvertImage(HDC screenDC, HINSTANCE module, LPCSTR name, const BITMAPINFOHEADER& header,
                  DWORD size, FrameEntry& row) {
    if (size < sizeof(BITMAPINFOHEADER) || header.biSize < sizeof(BITMAPINFOHEADER) ||
        header.biSize > size) {
        return;
    }
    const std::int64_t colours = ColourCount(header);
    if (colours >= 0 && PixelsFit(header, colours, size)) {
        const auto* pixels = reinterpret_cast<const BYTE*>(&header) + header.biSize + 4 * colours;
        if (colours == 2) {
            // The platform makes a monochrome bitmap of a two-colour image.
            row.image = LoadBitmap(module, name);
        } else {
            row.image =
                CreateDIBitmap(screenDC, &header, CBM_INIT, pixels,
                               reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
        }
    }
    row.width = static_cast<std::int16_t>(header.biWidth & 0xFFFF);
    row.height = static_cast<std::int16_t>(header.biHeight & 0xFFFF);
}

}  // namespace

void SetProgramModule(HINSTANCE module) {
    Module = module;
}
HINSTANCE ProgramModule() {
    return Module;
}

int LoadSpriteSet(HDC screenDC, std::int16_t set) {
    if (set < 0 || set >= kSpriteSets) return 1;
    const SpriteSet& s = SpriteSetTable[set];
    // The table must keep within the frame rows; a set that would run past them is refused.
    if (NextFreeRow < 0 || NextFreeRow + s.imageCount > kFrameRows) return 1;

    FirstRow[set] = NextFreeRow;
    int images = 0;
    int masks = 0;
    char name[32];
    for (int i = 0; i < s.imageCount; ++i) {
        wsprintf(name, s.imageFormat, i);
        FrameEntry& row = FrameTable[NextFreeRow];
        // A failed image does not take its row: the next image goes there.
        if (LoadFrameImage(screenDC, Module, name, row) != 0) continue;
        ++images;
        wsprintf(name, s.maskFormat, i);
        row.mask = LoadBitmap(Module, name);
        if (row.mask) ++masks;
        ++NextFreeRow;
    }
    return images == s.imageCount && masks == s.maskCount ? 0 : 1;
}

int LoadFrameImage(HDC screenDC, HINSTANCE module, LPCSTR name, FrameEntry& row) {
    const HRSRC info = FindResource(module, name, RT_BITMAP);
    if (!info) return 1;
    const HGLOBAL resource = LoadResource(module, info);
    if (!resource) return 1;

    if (const void* data = LockResource(resource)) {
        ConvertImage(screenDC, module, name, *static_cast<const BITMAPINFOHEADER*>(data),
                     SizeofResource(module, info), row);
        UnlockResource(resource);
    }
    FreeResource(resource);
    // The loader always passes an empty row, so an image that was not made is a failure.
    return row.image ? 0 : 1;
}

void FreeFrameEntry(FrameEntry& row) {
    if (row.image) DeleteObject(row.image);
    if (row.mask) DeleteObject(row.mask);
    row.image = HBITMAP{};
    row.mask = HBITMAP{};
}

void FreeSpriteSet(std::int16_t set) {
    if (set < 0 || set >= kSpriteSets) return;
    const int count = SpriteSetTable[set].imageCount;
    const int first = FirstRow[set];
    for (int i = 0; i < count; ++i) {
        const int r = first + i;
        if (r < 0 || r >= kFrameRows) break;
        // A mask shared by several rows is deleted once, with its first row.
        for (int j = i + 1; j < count && first + j < kFrameRows; ++j) {
            if (FrameTable[first + j].mask == FrameTable[r].mask)
                FrameTable[first + j].mask = HBITMAP{};
        }
        FreeFrameEntry(FrameTable[r]);
    }
}

}  // namespace engine
