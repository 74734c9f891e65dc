// Inside the platform: the pixel surfaces, banded regions and device DCs that GDI draws with
// and that the window system builds window DCs from. Not for the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/os/zero_pages.h"
#include "platform/win16_types.h"

namespace vok::gdi {

// Storage for pixels, from the system's zero pages: a new surface is zero without being written,
// so only the pages something draws on become resident (the compose surface is mostly never
// drawn outside the frame regions).
template <class T>
struct ZeroPageAllocator {
    using value_type = T;
    ZeroPageAllocator() = default;
    template <class U>
    ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* memory = os::AllocateZeroPages(n * sizeof(T));
        if (memory == nullptr) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, std::size_t n) noexcept { os::FreeZeroPages(p, n * sizeof(T)); }
    // Value-initialising leaves the zero there: writing it would make the page resident.
    template <class U>
    void construct(U* /*p*/) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroPageAllocator<U>&) const noexcept {
        return true;
    }
};
using PixelBytes = std::vector<std::uint8_t, ZeroPageAllocator<std::uint8_t>>;

// Pixels: 32 bits per pixel (0x00RRGGBB in a uint32_t) or 1 bit per pixel (most significant bit
// first, 1 = white/background, 0 = black/text), rows top to bottom.
struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;  // 32 or 1
    int stride = 0;         // bytes per row
    PixelBytes bits;

    std::uint32_t* Row32(int y) {
        return reinterpret_cast<std::uint32_t*>(bits.data() + y * stride);
    }
    const std::uint32_t* Row32(int y) const {
        return reinterpret_cast<const std::uint32_t*>(bits.data() + y * stride);
    }
};

// The one screen, in the display format. The host's size is used at start.
Surface& Screen();
void InitScreen(int width, int height);
// Rectangles of the screen changed by drawing since the last call (screen coordinates).
std::vector<RECT> TakeScreenDamage();
// The same into storage the caller keeps, so that a frame's damage costs no allocation.
void TakeScreenDamage(std::vector<RECT>* into);
// Marks a rectangle of the screen as changed (for drawing done outside GDI).
void AddScreenDamage(const RECT& rect);
// Blits that read the screen since it was made: the window system lets the desktop's picture
// go only once something may have taken it from there.
unsigned long ScreenReads();
void NoteScreenRead();

// A DC that draws onto a surface (the screen) with its own origin at `origin` in surface
// coordinates and every drawing limited to `visible` (surface coordinates). The window system
// makes window DCs with it; SelectClipRgn then works within the window's coordinates and is
// intersected with `visible`. Reading from such a DC (as a BitBlt source) sees the whole
// surface, whatever `visible` says. Device DCs count as DCs in the accounting; DeleteDC refuses
// them, DeleteDeviceDC releases them.
HDC CreateDeviceDC(Surface* surface, POINT origin, const Region& visible);
void SetDeviceDCVisible(HDC dc, POINT origin, const Region& visible);
void DeleteDeviceDC(HDC dc);

// The surface a bitmap handle owns (nullptr when the handle is not a live bitmap).
Surface* BitmapSurface(HBITMAP bitmap);

// Fonts are GDI objects that carry the number of one of the platform's bitmap fonts; the text
// area (platform/text/) owns the fonts themselves. Stock SYSTEM_FONT carries kSystemFont, and
// ANSI_VAR_FONT carries kDialogFont.
constexpr int kSystemFont = 0;
constexpr int kDialogFont = 1;
HFONT NewFont(int fontId);   // 0 on failure
int FontIdOf(HGDIOBJ font);  // -1 when not a font
int SelectedFontId(HDC dc);  // the font selected into dc (the system font by default)

// Drawing primitives for the text area, in dc's logical coordinates, honouring its origin, clip
// and the screen's damage record. DrawMask1 paints `colour` wherever a bit of the 1-bit mask
// (most significant bit first, `stride` bytes a row) is 1.
bool FillSolid(HDC dc, const RECT& rect, COLORREF colour);
bool DrawMask1(HDC dc, int x, int y, int width, int height, const std::uint8_t* bits, int stride,
               COLORREF colour);

}  // namespace vok::gdi
