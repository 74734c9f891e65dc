// Dialogs made from DIALOG templates: the font, the layout in dialog units, the window and its
// controls, placed relative to the owner's client area and kept on the screen.
#include <algorithm>
#include <map>

#include "platform/accounting.h"
#include "platform/dialog/internal.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/kernel/dialog_template.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"
#include "platform/win16_kernel.h"

namespace vok::dialog {
namespace {

// Turns dialog templates into windows and keeps a record for each dialog, keyed by its handle's
// number, with its font, base units, control order and default button. DialogBoxParam loads and
// parses the template, and BuildFromTemplate picks the font, since pixel sizes derive from it.
// CreateDialogWindow then makes the window and its record, which must exist before AddControl can
// add to it. RunModal takes over once the controls are in place. A font made for the dialog passes
// from the layout to the record, and ForgetDialog deletes it.
std::map<WORD, DialogInfo>& Dialogs() {
    static auto* dialogs = new std::map<WORD, DialogInfo>;
    return *dialogs;
}

// BaseUnits passes the length 52 and divides by 26, so both numbers must change if the letters do.
constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The template's font, or the system font when it names none; the object is a stock one for the
// platform's two usual fonts.
void ChooseFont(const kernel::DialogTemplate& t, DialogLayout* layout) {
    layout->fontId = (t.style & DS_SETFONT)
                         ? text::FindFont(t.fontFace.c_str(), t.fontPoints, false)
                         : gdi::kSystemFont;
    if (layout->fontId == gdi::kSystemFont) {
        layout->font = HFONT(GetStockObject(SYSTEM_FONT));
    } else if (layout->fontId == gdi::kDialogFont) {
        layout->font = HFONT(GetStockObject(ANSI_VAR_FONT));
    } else if ((layout->font = gdi::NewFont(layout->fontId))) {
        // Marks the font for deletion with the dialog; stock fonts never get this mark.
        layout->ownFont = true;
    } else {
        // The number falls back along with the handle, because BaseUnits measures by number.
        // Otherwise the layout would be sized for a font that is not the one drawn.
        layout->fontId = gdi::kSystemFont;
        layout->font = HFONT(GetStockObject(SYSTEM_FONT));
    }
}

// Kept on the screen where it fits.
POINT OnScreen(POINT p, SIZE window) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 640 wide, a window 200 wide asked for at 500 moves to 440. The size test also
    // keeps clamp's upper bound from falling below 0, which clamp does not allow.
    p.x = window.cx <= w ? std::clamp(p.x, 0, w - window.cx) : 0;
    p.y = window.cy <= h ? std::clamp(p.y, 0, h - window.cy) : 0;
    return p;
}

SIZE WindowSize(const DialogLayout& layout, DWORD exStyle) {
    const RECT in = FrameInsets(layout.style, exStyle);
    return SIZE{layout.client.cx + in.left + in.right, layout.client.cy + in.top + in.bottom};
}

DWORD ExStyleOf(DWORD style) {
    return (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
}

bool LoadTemplate(HINSTANCE instance, LPCSTR name, kernel::DialogTemplate* out) {
    const HRSRC found = FindResource(instance, name, RT_DIALOG);
    if (!found) return false;
    const HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) return false;
    const void* bytes = LockResource(loaded);
    // Parsing happens while the resource is locked, as the bytes may be read only until it is
    // unlocked and freed.
    const bool ok =
        bytes && kernel::ParseDialogTemplate(bytes, SizeofResource(instance, found), out);
    if (bytes) UnlockResource(loaded);
    FreeResource(loaded);
    return ok;
}

HWND BuildFromTemplate(const kernel::DialogTemplate& t, HINSTANCE instance, HWND owner,
                       DLGPROC proc) {
    DialogLayout layout;
    layout.style = t.style;
    layout.caption = t.caption;
    ChooseFont(t, &layout);
    const SIZE units = BaseUnits(layout.fontId);
    const RECT area = DialogToPixels(units, t.x, t.y, t.width, t.height);
    layout.client = SIZE{area.right - area.left, area.bottom - area.top};
    layout.where = POINT{area.left, area.top};
    // The template's position counts from the owner's client area. Without an owner, or with
    // DS_ABSALIGN, it is taken as screen coordinates unchanged.
    if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &layout.where);
    const HWND dialog = CreateDialogWindow(layout, owner, instance, proc);
    // CreateDialogWindow has already deleted an owned font when it fails, so it must not be
    // deleted again here.
    if (!dialog) return HWND{};
    for (const kernel::DialogControl& c : t.controls) {
        const RECT r = DialogToPixels(units, c.x, c.y, c.width, c.height);
        if (!AddControl(dialog, instance, c.className.c_str(), c.text.c_str(), c.style, c.id, r)) {
            // One control that cannot be made gives up the whole dialog; destroying the window
            // takes the controls already made with it.
            DestroyWindow(dialog);
            return HWND{};
        }
    }
    return dialog;
}

}  // namespace

DialogInfo* FindDialog(HWND dialog) {
    const auto it = Dialogs().find(dialog.h);
    // A record whose window is gone counts as absent. The pointer stays valid until ForgetDialog
    // erases the record, since adding other dialogs does not move map entries.
    return it == Dialogs().end() || !IsWindow(dialog) ? nullptr : &it->second;
}

void ForgetDialog(HWND dialog) {
    const auto it = Dialogs().find(dialog.h);
    // An unknown dialog is ignored, so a second call does not delete the font twice.
    if (it == Dialogs().end()) return;
    if (it->second.ownFont) DeleteObject(it->second.font);
    Dialogs().erase(it);
}

SIZE BaseUnits(int fontId) {
    const int extent = text::MeasureText(fontId, kAlphabet, 52).cx;
    // The average letter width, rounded: dividing by 26 gives twice the average of 52 letters. An
    // extent of 400 gives 15, then (15 + 1) / 2 = 8.
    return SIZE{(extent / 26 + 1) / 2, text::Font(fontId).height};
}

RECT DialogToPixels(SIZE units, int x, int y, int width, int height) {
    const int left = x * units.cx / 4, top = y * units.cy / 8;
    // The width is converted by itself, not as the difference of two edges, so equal widths stay
    // equal wherever they stand. With a base width of 7, x 10 and width 50 give left 17 and right
    // 17 + 87 = 104.
    return RECT{left, top, left + width * units.cx / 4, top + height * units.cy / 8};
}

HWND CreateDialogWindow(const DialogLayout& layout, HWND owner, HINSTANCE instance, DLGPROC proc) {
    const DWORD exStyle = ExStyleOf(layout.style);
    const SIZE size = WindowSize(layout, exStyle);
    const POINT at = OnScreen(layout.where, size);
    const HWND dialog =
        CreateWindowEx(exStyle, kDialogClass, layout.caption.c_str(),
                       (layout.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP, at.x, at.y, size.cx,
                       size.cy, IsWindow(owner) ? owner : HWND{}, HMENU{}, instance, nullptr);
    if (!dialog) {
        if (layout.ownFont) DeleteObject(layout.font);
        return HWND{};
    }
    DialogInfo& info = Dialogs()[dialog.h];
    // The map may still hold a record under this number, whose control order and default button
    // would otherwise carry over.
    info = DialogInfo{};
    info.font = layout.font;
    info.ownFont = layout.ownFont;
    info.fontId = layout.fontId;
    info.units = BaseUnits(layout.fontId);
    SetWindowLong(dialog, DWL_DLGPROC, user::ProcToLong(reinterpret_cast<void (*)()>(proc)));
    if (layout.style & DS_SETFONT) SendMessage(dialog, WM_SETFONT, layout.font.h, FALSE);
    return dialog;
}

HWND AddControl(HWND dialog, HINSTANCE instance, const char* className, const char* text,
                DWORD style, int id, const RECT& r) {
    const HWND control = CreateWindowEx(0, className, text, (style & ~WS_POPUP) | WS_CHILD, r.left,
                                        r.top, r.right - r.left, r.bottom - r.top, dialog,
                                        HMENU(static_cast<WORD>(id)), instance, nullptr);
    // Looked up only after the control is made, because the messages sent during creation can run
    // code that destroys the dialog.
    DialogInfo* info = FindDialog(dialog);
    if (!control || !info) return HWND{};
    info->order.push_back(control);
    // The first default push button wins; once defId is set, later ones do not replace it.
    if (info->defId == 0 && IsClass(control, kButtonClass) && TypeOf(control) == BS_DEFPUSHBUTTON)
        info->defId = id;
    SendMessage(control, WM_SETFONT, info->font.h, FALSE);
    return control;
}

}  // namespace vok::dialog

using namespace vok::dialog;

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM initParam) {
    if (vok::faults::ShouldFail("DialogBox")) return -1;
    // The window classes must exist before the first window is made.
    InstallDialogManager();
    vok::kernel::DialogTemplate t;
    if (!LoadTemplate(instance, templateName, &t)) return -1;
    // A dead owner is treated as none, so the position is not converted through its client area.
    if (!IsWindow(owner)) owner = HWND{};
    const HWND dialog = BuildFromTemplate(t, instance, owner, procedure);
    if (!dialog) return -1;
    return RunModal(dialog, (t.style & WS_VISIBLE) != 0, initParam, MSGF_DIALOGBOX);
}
