/*
 * Copies a part of the screen into a 32-bit bitmap whose memory the program can read, and from
 * there into the picture, which is left untouched on failure while the reason goes to the caller's
 * string.
 */
#include "host/win32/screen_capture.h"

#include <windows.h>

namespace vok::win32 {

bool CaptureScreen(int x, int y, int width, int height, host::Picture* out, std::string* why) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        *why = "no screen DC";
        return false;
    }
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as the platform's screen is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = memory != nullptr
                          ? CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                          : nullptr;
    bool ok = false;
    if (picture != nullptr) {
        HGDIOBJ was = SelectObject(memory, picture);
        // CAPTUREBLT takes layered windows too, as the user sees them.
        ok = BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY | CAPTUREBLT) != 0;
        // GDI may batch its calls; the flush makes sure the copy is finished before the bitmap's
        // memory is read directly.
        GdiFlush();
        if (ok) {
            out->width = width;
            out->height = height;
            const auto* from = static_cast<const std::uint32_t*>(bits);
            out->pixels.assign(from, from + static_cast<std::size_t>(width) * height);
            // The fourth byte of a BI_RGB pixel has no defined content, so it is cleared.
            for (std::uint32_t& p : out->pixels) p &= 0x00FFFFFF;
        } else {
            *why = "the screen cannot be read";
        }
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, was);
        DeleteObject(picture);
    } else {
        *why = "no memory for the screen's picture";
    }
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace vok::win32
