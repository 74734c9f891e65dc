// Basic types, handles and records of the Win16 subset that Vok is written against.
// Values of constants are the platform's own; the text of these headers is ours.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;  // 16 bits, as on the original platform
using BOOL = int;
using LONG = std::int32_t;
using ATOM = WORD;
using COLORREF = DWORD;
using WPARAM = WORD;
// lParam carries 32-bit values and, for a few messages, a pointer; on this platform it is wide
// enough for a pointer of the host machine.
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// ---------------------------------------------------------------------------------------------
// Handles: 16-bit values, 0 means absent. Each kind is its own type so that mix-ups fail to
// compile. GDI objects share a base so that SelectObject and DeleteObject take any of them.

template <class Tag>
struct Handle16 {
    WORD h = 0;
    constexpr Handle16() = default;
    constexpr explicit Handle16(WORD value) : h(value) {}
    constexpr explicit operator bool() const { return h != 0; }
    friend constexpr bool operator==(Handle16 a, Handle16 b) { return a.h == b.h; }
};

struct HGDIOBJ {
    WORD h = 0;
    constexpr HGDIOBJ() = default;
    constexpr explicit HGDIOBJ(WORD value) : h(value) {}
    constexpr explicit operator bool() const { return h != 0; }
    friend constexpr bool operator==(HGDIOBJ a, HGDIOBJ b) { return a.h == b.h; }
};

template <class Tag>
struct GdiHandle : HGDIOBJ {
    constexpr GdiHandle() = default;
    constexpr explicit GdiHandle(WORD value) : HGDIOBJ(value) {}
    constexpr explicit GdiHandle(HGDIOBJ object) : HGDIOBJ(object) {}
    friend constexpr bool operator==(GdiHandle a, GdiHandle b) { return a.h == b.h; }
};

using HBITMAP = GdiHandle<struct BitmapTag>;
using HBRUSH = GdiHandle<struct BrushTag>;
using HPEN = GdiHandle<struct PenTag>;
using HRGN = GdiHandle<struct RegionTag>;
using HFONT = GdiHandle<struct FontTag>;
using HPALETTE = GdiHandle<struct PaletteTag>;

using HDC = Handle16<struct DcTag>;
using HWND = Handle16<struct WindowTag>;
using HINSTANCE = Handle16<struct InstanceTag>;
using HMODULE = HINSTANCE;
using HRSRC = Handle16<struct ResourceInfoTag>;
using HGLOBAL = Handle16<struct GlobalTag>;
using HICON = Handle16<struct IconTag>;
using HCURSOR = Handle16<struct CursorTag>;
using HMENU = Handle16<struct MenuTag>;

// Procedure references. FARPROC is the generic one that MakeProcInstance and GetProcAddress
// deal in; callers cast to and from the typed forms.
using FARPROC = void (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

// ---------------------------------------------------------------------------------------------
// Records

struct POINT {
    int x = 0;
    int y = 0;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
};

// Right column and bottom row excluded.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = 0;
    RECT rcPaint;
    BOOL fRestore = 0;
    BOOL fIncUpdate = 0;
    BYTE rgbReserved[16] = {};
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
};

// Device-independent bitmap records: byte layout as stored in bitmap resources and files.
#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// What GetObject gives for a bitmap.
struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    BYTE bmPlanes = 0;
    BYTE bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Small helpers of the platform's headers

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::intptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::intptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// Resource names and types given by number.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }
