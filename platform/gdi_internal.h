// Inside the platform: the pixel surfaces, banded regions and device DCs that GDI draws with
// and that the window system builds window DCs from. Not for the program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/host.h"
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

// A surface's pixel storage: its own, or storage the host lends for the screen (the display
// reads it where the platform draws). A copy always has storage of its own.
class SurfaceBits {
  public:
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;
    using value_type = std::uint8_t;

    SurfaceBits() = default;
    SurfaceBits(const SurfaceBits& other) : own_(other.begin(), other.end()) { UseOwn(); }
    SurfaceBits(SurfaceBits&& other) noexcept { Take(other); }
    SurfaceBits& operator=(const SurfaceBits& other) {
        if (this != &other) {
            own_.assign(other.begin(), other.end());
            UseOwn();
        }
        return *this;
    }
    SurfaceBits& operator=(SurfaceBits&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }

    void assign(std::size_t bytes, std::uint8_t value) {
        own_.assign(bytes, value);
        UseOwn();
    }
    // Takes fresh storage of its own (a new surface's zero pages).
    void swap(PixelBytes& fresh) {
        own_.swap(fresh);
        UseOwn();
    }
    // Draws into the host's storage from now on; what was held is let go.
    void Lend(std::uint8_t* data, std::size_t bytes) {
        PixelBytes().swap(own_);
        data_ = data;
        size_ = bytes;
        lent_ = true;
    }
    bool lent() const { return lent_; }

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }
    std::uint8_t* begin() { return data_; }
    std::uint8_t* end() { return data_ + size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }
    operator PixelBytes() const { return {begin(), end()}; }
    friend bool operator==(const SurfaceBits& a, const PixelBytes& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    void UseOwn() {
        data_ = own_.data();
        size_ = own_.size();
        lent_ = false;
    }
    void Take(SurfaceBits& other) {
        own_ = std::move(other.own_);  // a moved vector keeps its storage, so data_ holds
        data_ = other.data_;
        size_ = other.size_;
        lent_ = other.lent_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.lent_ = false;
    }

    PixelBytes own_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool lent_ = false;
};

// Pixels: 32 bits per pixel (0x00RRGGBB in a uint32_t) or 1 bit per pixel (most significant bit
// first, 1 = white/background, 0 = black/text), rows top to bottom.
struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;  // 32 or 1
    int stride = 0;         // bytes per row
    SurfaceBits bits;

    std::uint32_t* Row32(int y) {
        return reinterpret_cast<std::uint32_t*>(bits.data() + y * stride);
    }
    const std::uint32_t* Row32(int y) const {
        return reinterpret_cast<const std::uint32_t*>(bits.data() + y * stride);
    }
};

// The one screen, in the display format. The host's size is used at start, and its storage
// when it lends some (host::Host::ScreenPixels).
Surface& Screen();
void InitScreen(int width, int height, host::Host* host = nullptr);
// Lets go of storage the host lent (it goes with the host).
void ReleaseScreen();
// The display may still read a lent screen that was presented: drawing into it waits for the
// host first. Called before anything is drawn into the screen.
extern bool screenBeingRead;
void WaitForScreen();
inline void BeforeScreenDrawing() {
    if (screenBeingRead) WaitForScreen();
}
// After a present of a lent screen.
void ScreenPresented();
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
