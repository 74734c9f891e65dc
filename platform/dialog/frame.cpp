// Frames and captions, drawn for the window system: a black border; the modal frame of dialogs
// (a band in the caption's colour between two black lines); a sizing frame in the border grey;
// the caption bar, dark blue with white text when active and white with black text when not,
// with the system-menu box at its left.
#include <algorithm>

#include "platform/dialog/internal.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {
namespace {

constexpr int kInactiveCaptionText = 19;  // COLOR_INACTIVECAPTIONTEXT
constexpr int kActiveBorder = 10;         // COLOR_ACTIVEBORDER

enum class FrameKind { None, Border, Modal, Sizing };

FrameKind KindOf(DWORD style, DWORD exStyle) {
    if (exStyle & WS_EX_DLGMODALFRAME) return FrameKind::Modal;
    if (style & WS_THICKFRAME) return FrameKind::Sizing;
    if ((style & WS_CAPTION) == WS_DLGFRAME) return FrameKind::Modal;
    if (style & WS_BORDER) return FrameKind::Border;
    return FrameKind::None;
}

bool HasCaption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The width of the frame around the caption and the client area, on each side.
int FrameWidth(FrameKind kind) {
    switch (kind) {
        case FrameKind::Border:
            return GetSystemMetrics(SM_CXBORDER);
        case FrameKind::Modal:
            return GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
        case FrameKind::Sizing:
            return GetSystemMetrics(SM_CXDLGFRAME);
        default:
            return 0;
    }
}

// The caption bar, between the frame and the line under it. The modal frame's inner black
// line is the caption's top line; a plain border is.
int CaptionBarHeight() {
    return GetSystemMetrics(SM_CYCAPTION) - 2;
}

RECT InsetsOf(DWORD style, DWORD exStyle) {
    const int f = FrameWidth(KindOf(style, exStyle));
    RECT r{f, f, f, f};
    if (HasCaption(style)) r.top += CaptionBarHeight() + 1;
    return r;
}

// The caption bar within the window, in window coordinates.
RECT CaptionBar(const user::Window& w) {
    const RECT in = InsetsOf(w.style, w.exStyle);
    const int width = w.rect.right - w.rect.left;
    return RECT{in.left, in.top - CaptionBarHeight() - 1, width - in.right, in.top - 1};
}

RECT SystemBoxIn(const RECT& bar) {
    return RECT{bar.left, bar.top, bar.left + (bar.bottom - bar.top), bar.bottom};
}

void PaintBands(HDC dc, const RECT& whole, FrameKind kind, COLORREF band) {
    Frame(dc, whole, kBlack);
    if (kind == FrameKind::Border || kind == FrameKind::None) return;
    const int f = FrameWidth(kind);
    RECT r{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
    for (int i = 1; i < f - 1; ++i) {
        Frame(dc, r, band);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    Frame(dc, r, kBlack);
}

// A grey square with a bar across it, like a space bar: Alt+Space opens the menu.
void PaintSystemBox(HDC dc, const RECT& box) {
    Fill(dc, box, kFace);
    Fill(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, kBlack);
    const int size = box.bottom - box.top;
    const int midY = box.top + size / 2;
    const RECT bar{box.left + 3, midY - 2, box.right - 4, midY + 1};
    Fill(dc, RECT{bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, kShadow);
    Fill(dc, bar, kWhite);
    Frame(dc, bar, kBlack);
}

void PaintCaption(const user::Window& w, HDC dc, bool active) {
    const RECT bar = CaptionBar(w);
    Fill(dc, RECT{bar.left, bar.bottom, bar.right, bar.bottom + 1}, kBlack);
    const COLORREF back = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF ink = GetSysColor(active ? COLOR_CAPTIONTEXT : kInactiveCaptionText);
    RECT title = bar;
    if (w.style & WS_SYSMENU) {
        const RECT box = SystemBoxIn(bar);
        PaintSystemBox(dc, box);
        title.left = box.right;
    }
    Fill(dc, title, back);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    const int height = text::Font(gdi::kSystemFont).height;
    const RECT line{title.left + 2, title.top + (title.bottom - title.top - height) / 2,
                    title.right - 2, title.bottom};
    DrawControlText(dc, line, w.text.c_str(), TextAlign::Center, false, false, ink);
    if (old) SelectObject(dc, old);
}

void PaintFrame(HWND window, HDC dc, bool active) {
    const user::Window* w = user::Find(window);
    if (!w) return;
    const FrameKind kind = KindOf(w->style, w->exStyle);
    const RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    const COLORREF caption = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF band = kind == FrameKind::Sizing ? GetSysColor(kActiveBorder) : caption;
    if (kind != FrameKind::None) PaintBands(dc, whole, kind, band);
    if (HasCaption(w->style)) PaintCaption(*w, dc, active);
}

constexpr user::NonClientHandler kFrames{InsetsOf, PaintFrame};

}  // namespace

void InstallFrames() {
    if (user::S().nonClient != &kFrames) user::SetNonClientHandler(&kFrames);
}

RECT FrameInsets(DWORD style, DWORD exStyle) {
    return InsetsOf(style, exStyle);
}

RECT SystemMenuBox(HWND window) {
    const user::Window* w = user::Find(window);
    if (!w || !HasCaption(w->style) || !(w->style & WS_SYSMENU)) return RECT{};
    const RECT box = SystemBoxIn(CaptionBar(*w));
    const RECT screen = user::ScreenRectOf(*w);
    return RECT{screen.left + box.left, screen.top + box.top, screen.left + box.right,
                screen.top + box.bottom};
}

}  // namespace vok::dialog
