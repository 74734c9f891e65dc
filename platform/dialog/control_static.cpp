// The "STATIC" class: text (word-wrapped left or centred, right, or one line), icons, and
// black, grey and white rectangles and frames. Statics never take the focus.
#include <map>

#include "platform/dialog/internal.h"
#include "platform/gdi_internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"
#include "platform/win16_kernel.h"

namespace vok::dialog {
namespace {

// Runs static controls: StaticProc answers the messages, and Paint picks what to draw from the
// kind held in the low bits of the window style. Icon handles live in a table beside the windows,
// filled from the window name at creation or by STM_SETICON and cleared at WM_NCDESTROY. Text
// stays in the window record and is read afresh at each paint, so a new text, icon or enabled
// state only needs the window invalidated.
constexpr int kIconSize = 32;

// A window without an icon has no entry; SetIcon removes the entry rather than storing a null
// handle.
PerWindow<HICON> icons;

HICON IconOf(HWND h) {
    const HICON* icon = icons.Find(h);
    return icon ? *icon : HICON{};
}

DWORD StyleOf(HWND h) {
    const user::Window* w = user::Find(h);
    return w ? w->style : 0;
}

DWORD KindOf(HWND h) {
    // The low five bits are one number, not separate flags, so callers compare the result whole. A
    // window that is not found has style 0, which reads as SS_LEFT.
    return StyleOf(h) & 0x1F & ~SS_NOPREFIX;
}

bool IsTextKind(DWORD kind) {
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

// An icon control takes the icon's size, whatever its template said.
void FitToIcon(HWND h) {
    const user::Window* w = user::Find(h);
    if (!w) return;
    const RECT r = w->rect;
    // At the right size already, the control is neither moved nor repainted from here.
    if (r.right - r.left == kIconSize && r.bottom - r.top == kIconSize) return;
    MoveWindow(h, r.left, r.top, kIconSize, kIconSize, TRUE);
}

// The template names the icon by its resource name; "#12" and "12" name a number.
HICON LoadNamedIcon(HWND h, const std::string& name) {
    if (name.empty()) return HICON{};
    const HINSTANCE instance(GetWindowWord(h, GWW_HINSTANCE));
    return LoadIcon(instance, name.c_str());
}

HICON SetIcon(HWND h, HICON icon) {
    const HICON old = IconOf(h);
    if (icon) {
        icons[h] = icon;
    } else {
        icons.Forget(h);
    }
    // The icon is stored before the move, so a repaint caused by the move finds the new one.
    // Without an icon the control keeps its size.
    if (icon) FitToIcon(h);
    // Needed even after FitToIcon, which does nothing when the size already fits.
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

COLORREF ShapeColour(DWORD kind) {
    switch (kind) {
        case SS_GRAYRECT:
        case SS_GRAYFRAME:
            return kShadow;
        case SS_WHITERECT:
        case SS_WHITEFRAME:
            return kWhite;
        default:
            return kBlack;
    }
}

void PaintText(HWND h, HDC dc, const RECT& client, DWORD kind) {
    const user::Window* w = user::Find(h);
    if (!w) return;
    const TextAlign align = kind == SS_CENTER  ? TextAlign::Center
                            : kind == SS_RIGHT ? TextAlign::Right
                                               : TextAlign::Left;
    // SS_SIMPLE and SS_LEFTNOWORDWRAP stay unwrapped, and both fall through to left alignment
    // above.
    const bool wrap = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
    const bool prefix = !(w->style & SS_NOPREFIX);
    // Paint has already passed the DC to ControlColours, so a text colour set there is picked up
    // here. A disabled control ignores it and is greyed.
    const COLORREF colour = IsWindowEnabled(h) ? GetTextColor(dc) : text::kGrayTextColour;
    DrawControlText(dc, client, w->text.c_str(), align, wrap, prefix, colour);
}

void Paint(HWND h) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(h, &client);
    const HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
    const HBRUSH background = ControlColours(h, dc, CTLCOLOR_STATIC);
    const DWORD kind = KindOf(h);
    switch (kind) {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
            Fill(dc, client, ShapeColour(kind));
            break;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            // The background goes first, as it would cover the frame if filled afterwards.
            FillRect(dc, &client, background);
            Frame(dc, client, ShapeColour(kind));
            break;
        case SS_ICON:
            FillRect(dc, &client, background);
            DrawIconImage(dc, 0, 0, IconOf(h));
            break;
        default:
            // Kinds not listed above still get their background, because WM_ERASEBKGND leaves all
            // filling to this method.
            FillRect(dc, &client, background);
            if (IsTextKind(kind)) PaintText(h, dc, client, kind);
            break;
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

LRESULT Create(HWND h, LPARAM lParam) {
    if (KindOf(h) != SS_ICON) return 0;
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    const char* name = cs ? cs->lpszName : nullptr;
    // The name may be a number packed into the pointer, which must not be read as a string. A
    // failed load leaves the control without an icon, and creation still goes on.
    if (name && !IS_INTRESOURCE(name)) {
        if (const HICON icon = LoadNamedIcon(h, name)) SetIcon(h, icon);
    }
    return 0;
}

}  // namespace

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return Create(h, lParam);
        case WM_NCDESTROY:
            // Window handles can be used again, so an entry left here could give its icon to a
            // later window.
            icons.Forget(h);
            SetControlFont(h, HFONT{});
            return DefWindowProc(h, message, wParam, lParam);
        case WM_PAINT:
            Paint(h);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETFONT:
            SetControlFont(h, HFONT(wParam));
            if (lParam) InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return ControlFont(h).h;
        case WM_SETTEXT: {
            // The default procedure runs first to store the text; the repaint then shows the new
            // one.
            const LRESULT r = DefWindowProc(h, message, wParam, lParam);
            InvalidateRect(h, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        case STM_SETICON:
            return KindOf(h) == SS_ICON ? SetIcon(h, HICON(wParam)).h : 0;
        case STM_GETICON:
            return IconOf(h).h;
        default:
            return DefWindowProc(h, message, wParam, lParam);
    }
}

}  // namespace vok::dialog
