// The Windows end-to-end tests' own Win32 program, run under Wine beside vok.scr:
//   wine_desk paint                    covers the screen with the known picture, the desktop
//                                      vok.scr captures; prints "painted" once it shows
//   wine_desk window W H STOPFILE      a window of W by H with a plain client area, for /p and
//                                      /c:HWND; prints "hwnd N", then "owned TITLE" for each
//                                      window another program makes owned by it, and destroys
//                                      its window ("destroyed") once STOPFILE exists
// Both run until they are killed.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/win32/known_picture.h"

namespace {

constexpr UINT_PTR kLookTimer = 1;
constexpr UINT kLookEveryMs = 50;

HWND window = nullptr;
// WM_PAINT comes again whenever part of the window is uncovered; this keeps the announcement to
// the first one.
bool painted = false;
// Doubles as the mode switch: paint mode leaves it empty, and Procedure picks what to draw and
// what to print by that.
std::wstring stopFile;
std::set<HWND> ownedSeen;

// Flushed line by line, since stdout to a pipe is block buffered and this program doesn't exit by
// itself: a reader waiting for a line would otherwise not get it.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// COLORREF keeps red in the low byte, so the ends swap: 0x112233 becomes 0x00332211.
COLORREF Ref(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void PaintKnownPicture(HDC dc, int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels[y * width + x] = vok::wine_test::KnownPixel(x, y);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as running from the top down, the order the loop filled
    // them in; a positive one would show the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info,
                      DIB_RGB_COLORS);
}

BOOL CALLBACK FindOwned(HWND candidate, LPARAM) {
    // The insert comes last on purpose: an owned window that is still hidden isn't marked as seen,
    // so a later look reports it once it shows.
    if (GetWindow(candidate, GW_OWNER) == window && IsWindowVisible(candidate) &&
        ownedSeen.insert(candidate).second) {
        char title[256] = {};
        GetWindowTextA(candidate, title, sizeof title);
        Say(std::string("owned ") + title);
    }
    return TRUE;
}

LRESULT CALLBACK Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(w, &paint);
            RECT client;
            GetClientRect(w, &client);
            if (stopFile.empty()) {
                PaintKnownPicture(dc, client.right, client.bottom);
            } else {
                HBRUSH brush = CreateSolidBrush(Ref(vok::wine_test::kWindowColour));
                FillRect(dc, &paint.rcPaint, brush);
                DeleteObject(brush);
            }
            EndPaint(w, &paint);
            if (!painted) {
                painted = true;
                // GDI may hold drawing back in a batch. Flushing before the line is printed means
                // the drawing has been handed on by the time a reader acts on it.
                GdiFlush();
                Say(stopFile.empty() ? "painted" : "shown");
            }
            return 0;
        }
        case WM_TIMER:
            // Once the window is gone this must not run again: with window null, FindOwned would
            // match windows that have no owner at all.
            if (wParam == kLookTimer && window != nullptr) {
                EnumWindows(FindOwned, 0);
                // Only the file's existence counts, not its contents. The look for owned windows
                // comes first, so one that showed since the last tick is still reported before
                // "destroyed".
                if (GetFileAttributesW(stopFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
                    DestroyWindow(window);
                    window = nullptr;
                    Say("destroyed");
                }
            }
            return 0;
        // Claims the background as erased. The class has no brush, and WM_PAINT covers the whole
        // invalid area in either mode.
        case WM_ERASEBKGND:
            return 1;
        default:
            return DefWindowProcW(w, message, wParam, lParam);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: wine_desk paint | wine_desk window W H STOPFILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    WNDCLASSW cls{};
    cls.lpfnWndProc = Procedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = L"VokTestDesk";
    RegisterClassW(&cls);
    if (mode == "paint") {
        // The virtual screen spans all monitors, and its origin can be negative when one lies left
        // of or above the primary.
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        window = CreateWindowExW(WS_EX_TOOLWINDOW, L"VokTestDesk", L"desk", WS_POPUP | WS_VISIBLE,
                                 x, y, w, h, nullptr, nullptr, cls.hInstance, nullptr);
    } else if (mode == "window" && argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
        // A length of -1 counts the closing zero too: "ab.txt" gives n = 7, so the string is made
        // 7 long for the second call and then cut to 6.
        const int n = MultiByteToWideChar(CP_UTF8, 0, argv[4], -1, nullptr, 0);
        stopFile.assign(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, argv[4], -1, stopFile.data(), n);
        stopFile.resize(static_cast<std::size_t>(n - 1));
        // W and H are the client area's size. AdjustWindowRect moves left and top below zero, so
        // the outer size is a difference: left -8 and right 308 make 316 for a W of 300.
        RECT frame{0, 0, w, h};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        window = CreateWindowExW(0, L"VokTestDesk", L"Test owner",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                 20, 20, frame.right - frame.left, frame.bottom - frame.top,
                                 nullptr, nullptr, cls.hInstance, nullptr);
        SetTimer(window, kLookTimer, kLookEveryMs, nullptr);
        Say("hwnd " + std::to_string(reinterpret_cast<std::uintptr_t>(window)));
    } else {
        return Usage();
    }
    if (window == nullptr) return 1;
    MSG msg;
    // Nothing here posts WM_QUIT, so the loop goes on after the window is destroyed. Comparing
    // with 0 also ends it on GetMessageW's error value, -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
