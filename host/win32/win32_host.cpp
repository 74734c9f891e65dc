/*
 * Runs the platform on the Windows desktop in one of three ways: a cover over all monitors,
 * separate windows for dialogs, or a scaled picture in another program's window. Input comes
 * through Pump, WindowProc and Handle into pending_, from which PollEvent and WaitEvent take it.
 * Present draws at once and remembers the platform's pixels, so that a later WM_PAINT can draw
 * from them too. WindowsChanged merely notes the new list; the next Present or poll applies it
 * through SyncWindows. Start must succeed first, as it sets the clock, the window class and the
 * screen's size.
 */
#include "host/win32/win32_host.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "host/common/builtin_desktop.h"
#include "host/common/window_plan.h"
#include "host/common/windows1252.h"
#include "host/win32/screen_capture.h"
#include "host/win32/wave_out.h"
#include "platform/os/win32/wide.h"

namespace vok::win32 {
namespace {

using host::kNoDeadline;
using Mode = Win32Config::Mode;
using common::Placement;
using common::PlatformWindow;
using common::WindowPlan;

constexpr wchar_t kClassName[] = L"VokHostWindow";
constexpr wchar_t kTitle[] = L"Vok";
// The preview's little picture is redrawn at most this often: it is all scaled each time.
constexpr std::uint32_t kPreviewEveryMs = 40;
// How often the preview looks for its parent, which another process owns.
constexpr std::uint32_t kParentCheckMs = 250;

// Wine's ntdll exports wine_get_version and that of Windows does not, so the export tells them
// apart.
bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool Empty(const host::Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

host::Rect Intersect(const host::Rect& a, const host::Rect& b) {
    return host::Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

// Rows from `top` of the platform's screen as a top-down DIB of `rows` lines: the rows are
// handed from their first, so no call has to count source lines from the bottom.
BITMAPINFO RowsInfo(int stride, int rows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The bitmap is declared as wide as the stride, so each row begins where the platform's does;
    // the callers pick the columns they need. Rows of 32-bit pixels need no padding.
    info.bmiHeader.biWidth = stride;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class Win32Host final : public host::Host {
  public:
    explicit Win32Host(const Win32Config& config) : config_(config) {}
    ~Win32Host() override;

    bool Start(std::string* error);

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Present(const std::uint32_t* pixels, int stride, const host::Rect* rects,
                 int count) override;
    std::uint32_t Now() override;
    bool PollEvent(host::Event* event) override;
    bool WaitEvent(std::uint32_t deadline, host::Event* event) override;
    bool DesktopPicture(host::Picture* out) override;
    std::string SettingsFolder() override { return config_.settingsFolder; }
    bool PointerPosition(int* x, int* y) override;
    void WarpCursor(int x, int y) override;
    void CursorVisible(bool visible) override;
    int AudioDevices() override { return audio_.Ready() ? 1 : 0; }
    void LockAudio() override { audio_.Lock(); }
    void UnlockAudio() override { audio_.Unlock(); }
    void AudioActive(bool) override { audio_.Wake(); }
    // The list is copied and applied later, so several changes between two polls cost one
    // rearrangement of the system's windows.
    void WindowsChanged(const std::vector<host::TopLevelWindow>& windows) override {
        windows_ = windows;
        windowsChanged_ = true;
    }

  private:
    // A system window showing part of the platform's screen, `scale` system pixels a pixel.
    struct Shown {
        Placement place;
        // Null once ShowPlacement has handed the window to the next list, which keeps SyncWindows
        // from destroying it.
        HWND window = nullptr;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump();
    void Housekeeping();
    void SyncWindows();
    void ShowPlacement(const Placement& place, std::vector<Shown>* next);
    void Restack(std::uint16_t active);
    void Draw(HDC dc, const Shown& shown, const host::Rect* rects, int count);
    void DrawPreview(HDC dc);
    void FollowParent();
    Shown* ShownFor(HWND window);
    host::Point ToPlatform(const Shown& shown, LPARAM lParam) const;
    void Push(const host::Event& e) { pending_.push_back(e); }
    void Say(const std::string& text) const {
        if (config_.say) config_.say(text);
    }
    // The preview's window reports no pointer, never moves or hides the cursor, and passes on no
    // mouse or key events.
    bool TakesInput() const { return config_.mode != Mode::Preview; }

    Win32Config config_;
    HINSTANCE instance_ = nullptr;
    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;  // the system's position of the platform's (0, 0)
    int scale_ = 1;                  // system pixels per platform pixel (whole factors)
    LARGE_INTEGER frequency_{}, start_{};
    WindowPlan plan_{0, 0};
    std::vector<Shown> shown_;
    std::vector<host::TopLevelWindow> windows_;
    bool windowsChanged_ = false;
    // The id Restack last saw as active, 0 for none, so that the foreground is asked for on a
    // change and not at every sync.
    std::uint16_t activated_ = 0;
    // Borrowed from the last Present. Paint messages read it between calls, so the platform's
    // buffer has to stay alive and in place until the next one.
    const std::uint32_t* pixels_ = nullptr;
    int stride_ = 0;
    std::deque<host::Event> pending_;
    // The millisecond of the last Pump; the value of all ones forces a new one.
    std::uint32_t pumpedAt_ = 0xFFFFFFFF;
    bool cursorShown_ = true;
    wchar_t highSurrogate_ = 0;
    WaveOut audio_;
    // Preview
    HWND preview_ = nullptr;
    bool previewOver_ = false;  // a window over the parent's client area, not a child in it
    RECT previewRect_{};        // where it is then, on the screen
    bool previewDirty_ = false;
    std::uint32_t previewAt_ = 0;
    std::uint32_t parentCheckedAt_ = 0;
    // Set by whichever notices first that the parent is gone, WM_DESTROY or the check in
    // Housekeeping. The check is skipped from then on.
    bool quitDelivered_ = false;
    bool destroying_ = false;  // our own DestroyWindow, not the parent's going
};

// The order matters. The sound thread is joined while the members it uses still exist.
// DestroyWindow calls back into Handle before it returns, so destroying_ is set first and the
// preview's end is not taken for its parent's. The class can be unregistered only when none of its
// windows is left.
Win32Host::~Win32Host() {
    audio_.Stop();
    destroying_ = true;
    for (Shown& s : shown_) {
        if (s.window != nullptr) DestroyWindow(s.window);
    }
    if (preview_ != nullptr && IsWindow(preview_)) DestroyWindow(preview_);
    UnregisterClassW(kClassName, instance_);
}

bool Win32Host::Start(std::string* error) {
    instance_ = GetModuleHandleW(nullptr);
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    // With this style the second press of a double click comes as a DBLCLK message in place of a
    // DOWN one; Handle makes a ButtonDown of either.
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance_;
    cls.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = kClassName;
    if (RegisterClassExW(&cls) == 0) {
        *error = "cannot register the window class: " + os::win32::LastErrorText();
        return false;
    }
    switch (config_.mode) {
        case Mode::Saver:
            // The virtual screen spans all monitors and its corner may be negative: with a monitor
            // 1920 wide to the left of the primary one, originX_ is -1920 and the platform's x of
            // 0 lies there.
            originX_ = GetSystemMetrics(SM_XVIRTUALSCREEN);
            originY_ = GetSystemMetrics(SM_YVIRTUALSCREEN);
            width_ = GetSystemMetrics(SM_CXVIRTUALSCREEN);
            height_ = GetSystemMetrics(SM_CYVIRTUALSCREEN);
            break;
        case Mode::Dialogs: {
            // Dialogs laid out for 96 dots an inch show at a whole multiple of their size on a
            // denser monitor, pixel for pixel, never blurred.
            HDC screen = GetDC(nullptr);
            // The division drops the fraction: 144 dots an inch still gives 1, 192 gives 2. At 2,
            // a screen 3840 wide is 1920 wide to the platform.
            scale_ = std::max(1, GetDeviceCaps(screen, LOGPIXELSX) / USER_DEFAULT_SCREEN_DPI);
            ReleaseDC(nullptr, screen);
            width_ = GetSystemMetrics(SM_CXSCREEN) / scale_;
            height_ = GetSystemMetrics(SM_CYSCREEN) / scale_;
            break;
        }
        case Mode::Preview: {
            HWND parent = reinterpret_cast<HWND>(config_.window);
            RECT client{};
            // The window number comes from outside the program, so it is checked before use. A
            // client rectangle starts at (0, 0), which makes its right and bottom the width and
            // height used below.
            if (!IsWindow(parent) || !GetClientRect(parent, &client)) {
                *error = "there is no window " + std::to_string(config_.window) + " to preview in";
                return false;
            }
            width_ = GetSystemMetrics(SM_CXSCREEN);
            height_ = GetSystemMetrics(SM_CYSCREEN);
            if (UnderWine()) {
                // Wine shows nothing that a process draws into a child of another process's
                // window: there the preview is a window owned by the parent, kept over it.
                previewOver_ = true;
                // It opens hidden and one pixel in size; FollowParent gives it its real place.
                // Being disabled and never activated, it takes neither clicks nor the keyboard
                // from the parent's program.
                preview_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, kTitle,
                                           WS_POPUP | WS_DISABLED, 0, 0, 1, 1, parent, nullptr,
                                           instance_, this);
                if (preview_ != nullptr) FollowParent();
            } else {
                preview_ = CreateWindowExW(0, kClassName, kTitle,
                                           WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, client.right,
                                           client.bottom, parent, nullptr, instance_, this);
            }
            if (preview_ == nullptr) {
                *error = "cannot open the preview's window: " + os::win32::LastErrorText();
                return false;
            }
            break;
        }
    }
    // The plan needs the screen's size, which is known only now; the one from the member's
    // initializer was a placeholder of no size.
    plan_ = WindowPlan(width_, height_);
    if (config_.mode != Mode::Preview) audio_.Start();  // the preview is silent
    return width_ > 0 && height_ > 0;
}

// Milliseconds since Start. Multiplying before dividing keeps the fraction of a second: 25,000,000
// ticks at 10,000,000 a second are 2500. The count wraps after about 49.7 days, so times are
// compared by their difference.
std::uint32_t Win32Host::Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::uint32_t>((now.QuadPart - start_.QuadPart) * 1000 /
                                      frequency_.QuadPart);
}

bool Win32Host::DesktopPicture(host::Picture* out) {
    switch (config_.mode) {
        case Mode::Saver: {
            std::string why;
            if (CaptureScreen(originX_, originY_, width_, height_, out, &why)) return true;
            Say("cannot take the desktop's picture (" + why + "); showing a built-in one");
            *out = common::BuiltinDesktop(width_, height_);
            return true;
        }
        case Mode::Preview:
            // The Settings page covers the real desktop: the preview cuts a desktop of its own.
            *out = common::BuiltinDesktop(width_, height_);
            return true;
        case Mode::Dialogs:
            break;
    }
    return false;  // only the dialogs show, never the desktop behind them
}

// The reverse of WarpCursor. With a scale of 2 and the origin at 0, the system's 301 is the
// platform's 150, and a warp to 150 puts the pointer at 300.
bool Win32Host::PointerPosition(int* x, int* y) {
    if (!TakesInput()) return false;
    POINT p;
    if (!GetCursorPos(&p)) return false;
    *x = (p.x - originX_) / scale_;
    *y = (p.y - originY_) / scale_;
    return true;
}

void Win32Host::WarpCursor(int x, int y) {
    if (TakesInput()) SetCursorPos(originX_ + x * scale_, originY_ + y * scale_);
}

void Win32Host::CursorVisible(bool visible) {
    if (!TakesInput()) return;
    // Remembered because the system asks again with WM_SETCURSOR as the pointer moves, and Handle
    // answers from this.
    cursorShown_ = visible;
    SetCursor(visible ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)) : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Windows

void Win32Host::SyncWindows() {
    windowsChanged_ = false;
    if (config_.mode == Mode::Preview) return;  // the one child window shows everything
    std::vector<PlatformWindow> windows;
    std::uint16_t active = 0;
    for (const host::TopLevelWindow& w : windows_) {
        windows.push_back(PlatformWindow{w.id, w.rect, w.visible});
        if (w.active) active = w.id;
    }
    std::vector<Shown> next;
    for (const Placement& place : plan_.Update(windows)) ShowPlacement(place, &next);
    destroying_ = true;
    for (Shown& old : shown_) {
        if (old.window != nullptr) DestroyWindow(old.window);
    }
    destroying_ = false;
    shown_ = std::move(next);
    // While one window covers the screen, 0 is passed, so no dialog's id is looked up for the
    // keyboard.
    Restack(plan_.Covering() ? 0 : active);
}

void Win32Host::ShowPlacement(const Placement& place, std::vector<Shown>* next) {
    const int w = (place.source.right - place.source.left) * scale_;
    const int h = (place.source.bottom - place.source.top) * scale_;
    const int x = originX_ + place.x * scale_, y = originY_ + place.y * scale_;
    for (Shown& old : shown_) {
        if (old.window == nullptr || old.place.id != place.id) continue;
        // The window is taken over, not reopened, so it keeps its focus and does not flicker.
        // Clearing the old entry's handle marks it as moved.
        Shown s = old;
        old.window = nullptr;
        const bool sourceMoved =
            s.place.source.left != place.source.left || s.place.source.top != place.source.top;
        s.place = place;
        SetWindowPos(s.window, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        // Moving a system window carries its old pixels along. If it now shows another part of the
        // platform's screen they are stale, and the whole of it is painted again.
        if (sourceMoved) InvalidateRect(s.window, nullptr, FALSE);
        next->push_back(s);
        return;
    }
    Shown s;
    s.place = place;
    std::wstring title = kTitle;
    DWORD exStyle = 0;
    HWND owner = reinterpret_cast<HWND>(config_.window);
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;  // gone, or never was: unowned
    if (place.id == 0) {
        // The saver's cover: above every window, on no task bar.
        exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        owner = nullptr;
    } else {
        for (const host::TopLevelWindow& window : windows_) {
            if (window.id == place.id && !window.title.empty())
                title = os::win32::Wide(window.title);
        }
    }
    // A bare popup has no frame or caption, so its client area is exactly w by h and all of it
    // shows the platform's pixels.
    s.window = CreateWindowExW(exStyle, kClassName, title.c_str(), WS_POPUP, x, y, w, h, owner,
                               nullptr, instance_, this);
    if (s.window == nullptr) {
        // The failed window stays out of the new list, so the next sync finds no match for its id
        // and tries to open it again.
        Say("cannot open a window: " + os::win32::LastErrorText());
        return;
    }
    next->push_back(s);
    ShowWindow(s.window, SW_SHOW);
    // The cover asks for the keyboard here, because Restack looks for the active window only among
    // ids other than 0.
    if (place.id == 0) SetForegroundWindow(s.window);
}

// The system's windows in the platform's order; the platform's active window gets the keyboard.
void Win32Host::Restack(std::uint16_t active) {
    // Each window is raised above the others in turn, so the list is walked backwards: for A, B, C
    // the order is C, B, A, and A ends on top.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        const HWND after = it->place.id == 0 ? HWND_TOPMOST : HWND_TOP;
        SetWindowPos(it->window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Taking the foreground at every sync would pull it away from another program the user has
    // gone to. Going through 0 is recorded too, so the same window can be activated again
    // afterwards.
    if (active == activated_) return;
    activated_ = active;
    for (const Shown& s : shown_) {
        if (s.place.id == active && active != 0) SetForegroundWindow(s.window);
    }
}

// Null for the preview and for a window not in the list. The pointer holds until SyncWindows
// replaces shown_.
Win32Host::Shown* Win32Host::ShownFor(HWND window) {
    for (Shown& s : shown_) {
        if (s.window == window) return &s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Presenting

void Win32Host::Present(const std::uint32_t* pixels, int stride, const host::Rect* rects,
                        int count) {
    pixels_ = pixels;
    stride_ = stride;
    if (config_.mode == Mode::Preview) {
        // Only marks the picture as out of date. If the last drawing was under kPreviewEveryMs ago
        // the mark stays, and Housekeeping draws once the time has passed.
        if (count > 0) previewDirty_ = true;
        if (previewDirty_ && Now() - previewAt_ >= kPreviewEveryMs) {
            HDC dc = GetDC(preview_);
            DrawPreview(dc);
            ReleaseDC(preview_, dc);
        }
        return;
    }
    // The windows are put in their new places before the drawing, since Draw cuts the pixels by
    // each window's current source.
    if (windowsChanged_) SyncWindows();
    for (const Shown& s : shown_) {
        HDC dc = GetDC(s.window);
        Draw(dc, s, rects, count);
        ReleaseDC(s.window, dc);
    }
}

// The rectangles of the platform's screen that this window shows, from the screen's rows.
void Win32Host::Draw(HDC dc, const Shown& shown, const host::Rect* rects, int count) {
    if (pixels_ == nullptr) return;
    const host::Rect& source = shown.place.source;
    for (int i = 0; i < count; ++i) {
        // Two windows may show overlapping parts of the screen, so every changed rectangle is cut
        // separately for each.
        const host::Rect r = Intersect(rects[i], source);
        if (Empty(r)) continue;
        const int w = r.right - r.left, h = r.bottom - r.top;
        const BITMAPINFO info = RowsInfo(stride_, h);
        // The bitmap is made to begin at the rectangle's first row, so the source's y is 0 in both
        // calls below while its x is still r.left.
        const std::uint32_t* rows = pixels_ + static_cast<std::size_t>(r.top) * stride_;
        // Places inside the window, in platform pixels: with source.left at 200, a rectangle from
        // 250 goes to 50, or to the system's 100 at a scale of 2.
        const int x = r.left - source.left, y = r.top - source.top;
        if (scale_ == 1) {
            SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), r.left, 0, 0,
                              static_cast<UINT>(h), rows, &info, DIB_RGB_COLORS);
        } else {
            // This mode repeats pixels without blending them, which keeps a whole-number
            // enlargement sharp.
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, x * scale_, y * scale_, w * scale_, h * scale_, r.left, 0, w, h, rows,
                          &info, DIB_RGB_COLORS, SRCCOPY);
        }
    }
}

// Keeps the preview's window over the parent's client area, shown while the parent is.
void Win32Host::FollowParent() {
    HWND parent = reinterpret_cast<HWND>(config_.window);
    RECT client{};
    POINT corner{0, 0};
    if (!GetClientRect(parent, &client) || !ClientToScreen(parent, &corner)) return;
    const RECT at{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom};
    const bool visible = IsWindowVisible(parent) != 0;
    // Runs at every check of the parent, so it ends here when neither place nor visibility has
    // changed, and spares a move and a redraw.
    if (EqualRect(&at, &previewRect_) && (IsWindowVisible(preview_) != 0) == visible) return;
    previewRect_ = at;
    SetWindowPos(preview_, HWND_TOP, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    previewDirty_ = true;
}

// The whole screen scaled down into the preview's window, its proportions kept.
void Win32Host::DrawPreview(HDC dc) {
    // Before the first Present there is nothing to draw. The dirty mark is not cleared here, so
    // the drawing is still due.
    if (pixels_ == nullptr) return;
    previewDirty_ = false;
    previewAt_ = Now();
    RECT client;
    GetClientRect(preview_, &client);
    const int cw = client.right, ch = client.bottom;
    if (cw <= 0 || ch <= 0) return;
    // Fits the width first, then the height if that is too tall. A 1920 by 1080 screen in 152 by
    // 112 becomes 152 by 85. A 1600 by 1200 one in 200 by 100 would be 150 high, so it becomes 133
    // by 100.
    int w = cw, h = static_cast<int>(static_cast<long long>(cw) * height_ / width_);
    if (h > ch) {
        h = ch;
        w = static_cast<int>(static_cast<long long>(ch) * width_ / height_);
    }
    const int x = (cw - w) / 2, y = (ch - h) / 2;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Above, below, left and right of the picture. The lower and right bands run to the edge, so
    // they take the odd pixel: with 112 rows and a picture of 85, 13 are above and 14 below.
    const RECT bands[] = {
        {0, 0, cw, y}, {0, y + h, cw, ch}, {0, y, x, y + h}, {x + w, y, cw, y + h}};
    for (const RECT& band : bands) {
        if (band.left < band.right && band.top < band.bottom) FillRect(dc, &band, black);
    }
    const BITMAPINFO info = RowsInfo(stride_, height_);
    // HALFTONE averages the source's pixels when shrinking. Setting it calls for the brush origin
    // to be set again afterwards, or the brush may be misaligned.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, x, y, w, h, 0, 0, width_, height_, pixels_, &info, DIB_RGB_COLORS, SRCCOPY);
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CALLBACK Win32Host::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the pointer given to CreateWindowExW, which is stored with the window
    // for all later messages. One that comes earlier finds no pointer and gets the system's
    // default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(window, message, wParam, lParam);
}

// The position is read as signed: during a captured drag the pointer may be left of or above the
// window. With source.left at 200 and a scale of 2, a client x of 31 is the platform's 215.
host::Point Win32Host::ToPlatform(const Shown& shown, LPARAM lParam) const {
    return host::Point{shown.place.source.left + GET_X_LPARAM(lParam) / scale_,
                       shown.place.source.top + GET_Y_LPARAM(lParam) / scale_};
}

// Works in two steps. The first switch serves all the windows, the preview too: painting, closing
// and the cursor. The second serves windows in shown_ and turns mouse and keyboard messages into
// events. Nothing calls the platform from here; events wait in pending_ until it asks.
LRESULT Win32Host::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using Type = host::Event::Type;
    host::Event e;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint marks the area as painted, even when there are no pixels yet to draw.
            // Without it the system would send WM_PAINT again and again.
            HDC dc = BeginPaint(window, &paint);
            if (window == preview_) {
                DrawPreview(dc);
            } else if (const Shown* s = ShownFor(window)) {
                const RECT& p = paint.rcPaint;
                const host::Rect& src = s->place.source;
                // Rounded outwards to whole platform pixels, so that none is left half painted. At
                // a scale of 2, the system's 3 to 7 becomes 1 to 4, which covers 2 to 8.
                const host::Rect r{src.left + p.left / scale_, src.top + p.top / scale_,
                                   src.left + (p.right + scale_ - 1) / scale_,
                                   src.top + (p.bottom + scale_ - 1) / scale_};
                Draw(dc, *s, &r, 1);
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // every pixel is painted from the platform's screen
        case WM_DESTROY:
            if (window == preview_) {
                // The handle is dead from here on; the null keeps Housekeeping and the destructor
                // from using it.
                preview_ = nullptr;
                if (!destroying_) {
                    // The parent went, and took its children with it: the preview ends.
                    e.type = Type::Quit;
                    quitDelivered_ = true;
                    Push(e);
                }
            }
            return 0;
        case WM_CLOSE:
        case WM_ENDSESSION:
            // A false wParam means that the session is not ending after all.
            if (message == WM_ENDSESSION && wParam == FALSE) return 0;
            e.type = Type::Close;
            // The window stays open: the platform decides what a close means and drops the window
            // from its list if it agrees.
            Push(e);
            return 0;
        // The low four bits of wParam are used by the system itself, so they are masked off before
        // each comparison.
        case WM_SYSCOMMAND:
            // The system must not start a saver over ours, nor turn the screen off meanwhile.
            if (config_.mode == Mode::Saver &&
                ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)) {
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;  // Alt is the platform's key
            break;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && TakesInput()) {
                // Returning TRUE stops the default handling, which would put the class's arrow
                // back over a hidden cursor.
                SetCursor(cursorShown_ ? LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))
                                       : nullptr);
                return TRUE;
            }
            break;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        default:
            break;
    }
    const Shown* shown = ShownFor(window);
    if (shown == nullptr || !TakesInput()) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: {
            const host::Point p = ToPlatform(*shown, lParam);
            e.x = p.x;
            e.y = p.y;
            switch (message) {
                case WM_MOUSEMOVE:
                    e.type = Type::MouseMove;
                    break;
                case WM_LBUTTONDOWN:
                case WM_LBUTTONDBLCLK:
                case WM_RBUTTONDOWN:
                case WM_RBUTTONDBLCLK:
                case WM_MBUTTONDOWN:
                case WM_MBUTTONDBLCLK:
                    // The platform tells double clicks itself; a drag is followed outside.
                    e.type = Type::ButtonDown;
                    SetCapture(window);
                    break;
                default:
                    e.type = Type::ButtonUp;
                    // On a release wParam holds the buttons still down. Capture lasts until the
                    // last is up, so a drag with one button survives a click of another.
                    if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
                    break;
            }
            if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP ||
                message == WM_RBUTTONDBLCLK) {
                e.button = host::MouseButton::Right;
            } else if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP ||
                       message == WM_MBUTTONDBLCLK) {
                e.button = host::MouseButton::Middle;
            }
            Push(e);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            e.type = down ? Type::KeyDown : Type::KeyUp;
            e.vk = static_cast<std::uint16_t>(wParam);
            // A system key with the context bit is one pressed with Alt (F10 alone has none).
            e.alt = (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && (lParam & (1 << 29));
            // GetKeyState gives the keys as they were when this message was queued, not as they
            // are now, so a late read still pairs the right modifiers.
            e.shift = GetKeyState(VK_SHIFT) < 0;
            e.ctrl = GetKeyState(VK_CONTROL) < 0;
            Push(e);
            return 0;
        }
        case WM_CHAR: {
            const auto unit = static_cast<wchar_t>(wParam);
            char32_t code = unit;
            // Text comes in UTF-16 units, and a character above 0xFFFF takes two messages. The
            // first half waits in highSurrogate_ for the second; a second half with no first is
            // dropped.
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                highSurrogate_ = unit;
                return 0;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (highSurrogate_ == 0) return 0;
                // For 0xD83D and 0xDE00, 0x3D shifted by ten is 0xF400, plus 0x200 and 0x10000
                // gives 0x1F600.
                code = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                       (unit - 0xDC00);
            }
            // Cleared after ordinary characters too, so an unfinished pair cannot join a later
            // second half.
            highSurrogate_ = 0;
            unsigned char byte = 0;
            // What Windows-1252 does not have cannot be typed into the platform.
            if (!charset::ToWindows1252(code, &byte)) return 0;
            e.type = Type::Char;
            e.ch = byte;
            Push(e);
            return 0;
        }
        case WM_SYSCHAR:
        case WM_SYSDEADCHAR:
            return 0;  // Alt with a letter is a key press for the platform, not text
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Hands the waiting messages to the windows, which queue what they mean for the platform.
void Win32Host::Pump() {
    MSG msg;
    // With no window named, this takes the messages of all windows of the calling thread. Windows
    // belong to the thread that made them, so polling must happen on the one that called Start.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            host::Event e;
            e.type = host::Event::Type::Quit;
            Push(e);
            // Goes on emptying the queue, so messages behind WM_QUIT still become events.
            continue;
        }
        // Makes the WM_CHAR that follows a key press. It is posted to the queue, so the KeyDown
        // event comes before its Char.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The work due at each poll, in order: apply changed windows, look after the preview, then read
// the system's queue. The times are unsigned differences, which stay right when the clock wraps.
void Win32Host::Housekeeping() {
    if (windowsChanged_) SyncWindows();
    const std::uint32_t now = Now();
    if (config_.mode == Mode::Preview && !quitDelivered_ &&
        now - parentCheckedAt_ >= kParentCheckMs) {
        parentCheckedAt_ = now;
        if (!IsWindow(reinterpret_cast<HWND>(config_.window))) {
            quitDelivered_ = true;
            host::Event e;
            e.type = host::Event::Type::Quit;
            Push(e);
        } else if (previewOver_ && preview_ != nullptr) {
            FollowParent();
        }
    }
    // Draws what Present held back. The platform may present nothing more for a while, and the
    // last change would otherwise not appear.
    if (previewDirty_ && preview_ != nullptr && now - previewAt_ >= kPreviewEveryMs) {
        HDC dc = GetDC(preview_);
        DrawPreview(dc);
        ReleaseDC(preview_, dc);
    }
    // The queue is read at most once a millisecond outside a wait: the platform looks for input
    // at every message it takes.
    if (now != pumpedAt_) {
        pumpedAt_ = now;
        Pump();
    }
}

bool Win32Host::PollEvent(host::Event* event) {
    Housekeeping();
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
}

bool Win32Host::WaitEvent(std::uint32_t deadline, host::Event* event) {
    for (;;) {
        // Forces Pump to run. If the wait ended within the millisecond of the last pump, the
        // message that ended it would otherwise be left in the queue.
        pumpedAt_ = 0xFFFFFFFF;
        if (PollEvent(event)) return true;
        DWORD wait = INFINITE;
        const std::uint32_t now = Now();
        if (deadline != kNoDeadline) {
            // The signed difference is right across the clock's wrap: a deadline of 5 at time
            // 0xFFFFFFFB leaves 10 ms. It needs deadlines less than about 24.8 days away.
            const auto left = static_cast<std::int32_t>(deadline - now);
            if (left <= 0) return false;
            wait = static_cast<DWORD>(left);
        }
        if (config_.mode == Mode::Preview) {
            // The preview wakes early to check on its parent and to draw a held-back picture; the
            // loop then goes on waiting for the rest of the time.
            wait = std::min<DWORD>(wait, kParentCheckMs);
            if (previewDirty_) wait = std::min<DWORD>(wait, kPreviewEveryMs);
        }
        // MWMO_INPUTAVAILABLE also returns for input already in the queue. Without it, a message
        // that an earlier peek had seen but not removed would not end the wait.
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace

std::unique_ptr<host::Host> OpenWin32Host(const Win32Config& config, std::string* error) {
    auto host = std::make_unique<Win32Host>(config);
    // On failure the host is destroyed on return, and its destructor clears away whatever Start
    // had already made.
    if (!host->Start(error)) return nullptr;
    return host;
}

}  // namespace vok::win32
