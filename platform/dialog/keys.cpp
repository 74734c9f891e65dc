// The dialog keyboard: Tab and Shift+Tab over the tab stops, the arrows within a group, Enter
// for the default button, Escape for Cancel, and "&" mnemonics with Alt (or alone where the
// focus takes no characters). Also where the default push button's heavy border goes.
#include "platform/dialog/internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_kernel.h"

namespace vok::dialog {
namespace {

// Turns key messages for a dialog into focus moves, button clicks and WM_COMMAND messages.
// IsDialogMessage is the way in: it asks the focused control through CodeOf which keys it keeps
// for itself, hands the rest to KeyDown or Mnemonic, and dispatches what neither used. Focus moves
// go through FocusControl, which records lastFocus in the dialog's DialogInfo. FocusChanged works
// from a focus that has already moved to the heavy border it calls for. SetFocus runs other
// procedures, so FocusControl and ChooseMnemonic check afterwards what they rely on.
UINT CodeOf(HWND control, MSG* msg) {
    if (!control) return 0;
    return static_cast<UINT>(
        SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool Down(int vk) {
    return GetKeyState(vk) < 0;
}

// Gives HWND{} when the focus is elsewhere or on the dialog window itself, which IsChild does not
// count.
HWND FocusIn(HWND dialog) {
    const HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? focus : HWND{};
}

// The dialog's direct child that holds `window`.
HWND ControlHolding(HWND dialog, HWND window) {
    // A focus nested deeper, inside a control made of several windows, is lifted to the control
    // that stands in the tab order. Null, or a window outside the dialog, ends as null.
    HWND h = window;
    while (h && GetParent(h) != dialog) h = GetParent(h);
    return h;
}

void Command(HWND dialog, int id, HWND control) {
    // The 16-bit layout: the id in wParam, the control's handle in the low word of lParam and the
    // notification code in the high word.
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control.h, BN_CLICKED));
}

void Tab(HWND dialog, bool previous) {
    const HWND from = ControlHolding(dialog, FocusIn(dialog));
    const HWND next = GetNextDlgTabItem(dialog, from, previous);
    if (next) FocusControl(dialog, next, true);
}

// Labels and frames take no focus: the arrows pass over them.
void Arrow(HWND dialog, HWND from, bool previous) {
    HWND next = from;
    for (;;) {
        next = GetNextDlgGroupItem(dialog, next, previous);
        // Coming back to the start means that no other member of the group can take the focus.
        if (!next || next == from) return;
        if (!(CodeOf(next, nullptr) & DLGC_STATIC)) break;
    }
    FocusControl(dialog, next, true);
    // The auto kind is clicked too, so its check mark follows the arrows; other members just get
    // the focus.
    if (IsRadioButton(next) && TypeOf(next) == BS_AUTORADIOBUTTON) ClickButton(next);
}

void Enter(HWND dialog, HWND focus) {
    // A push button with the focus goes before the default id. One nested in another control does
    // not count, as its id belongs to its own parent.
    if (focus && IsPushButton(focus) && GetParent(focus) == dialog) {
        return Command(dialog, GetDlgCtrlID(focus), focus);
    }
    const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    int id = IDOK;
    // Without DC_HASDEFID in the high word there is no id to read, and IDOK stays.
    if (HIWORD(def) == DC_HASDEFID) id = static_cast<std::int16_t>(LOWORD(def));
    const HWND button = GetDlgItem(dialog, id);
    // A disabled default button refuses Enter with a beep, whereas a missing one still has its id
    // sent, with a null control.
    if (button && !IsWindowEnabled(button)) return MessageBeep(0);
    Command(dialog, id, button);
}

void Escape(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) return MessageBeep(0);
    // Sent even when the dialog has no Cancel button, so its procedure still hears of Escape.
    Command(dialog, IDCANCEL, cancel);
}

bool KeyDown(HWND dialog, MSG* msg) {
    const HWND focus = FocusIn(dialog);
    const UINT code = CodeOf(focus, msg);
    // Tested before the key is looked at, so a control that wants this very message gets Enter and
    // Escape as well. False makes IsDialogMessage dispatch it.
    if (code & DLGC_WANTMESSAGE) return false;
    switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            Tab(dialog, Down(VK_SHIFT));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            // Without a focused control there is no group to walk, yet the key counts as used.
            if (const HWND from = ControlHolding(dialog, focus))
                Arrow(dialog, from, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            return true;
        case VK_RETURN:
            Enter(dialog, focus);
            return true;
        case VK_ESCAPE:
            if (Down(VK_CONTROL)) return false;  // the task list's key
            Escape(dialog);
            return true;
        default:
            return false;
    }
}

unsigned char Fold(unsigned char c) {
    char s[2] = {static_cast<char>(c), 0};
    AnsiUpper(s);
    return static_cast<unsigned char>(s[0]);
}

// Edits show their content, not a label, and frames and icons have no text to show.
bool HasMnemonicText(HWND control) {
    if (IsClass(control, kEditClass)) return false;
    if (IsClass(control, kStaticClass)) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
        const DWORD kind = style & 0x1F;
        if (style & SS_NOPREFIX) return false;
        return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT ||
               kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE;
    }
    return true;
}

bool MatchesMnemonic(HWND control, unsigned char c) {
    if (!IsWindowVisible(control) || !IsWindowEnabled(control) || !HasMnemonicText(control))
        return false;
    const user::Window* w = user::Find(control);
    const char m = w ? text::MnemonicChar(w->text.c_str()) : 0;
    // The test of m keeps a character code of 0 from matching a text that has no mnemonic.
    return m && Fold(static_cast<unsigned char>(m)) == Fold(c);
}

// Repeated presses of a letter that several controls share go from one to the next.
HWND FindMnemonic(HWND dialog, HWND from, unsigned char c) {
    const std::vector<HWND> all = ControlsOf(dialog);
    const int n = static_cast<int>(all.size());
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (all[static_cast<std::size_t>(i)] == from) start = i;
    }
    for (int step = 1; step <= n; ++step) {
        // The search begins after `from` and ends on it: with n = 5 and start = 3 it visits 4, 0,
        // 1, 2, 3. When `from` is not found, start is -1 and control 0 comes first.
        const HWND h = all[static_cast<std::size_t>((start + step + n) % n)];
        if (MatchesMnemonic(h, c)) return h;
    }
    return HWND{};
}

void ChooseMnemonic(HWND dialog, HWND control) {
    const UINT code = CodeOf(control, nullptr);
    if ((code & DLGC_STATIC) || !IsClass(control, kButtonClass)) {
        // A label (or a group box) hands the focus on to the control after it.
        if (const HWND next = GetNextDlgTabItem(dialog, control, FALSE))
            FocusControl(dialog, next, true);
        return;
    }
    FocusControl(dialog, control, false);
    // The handlers of the focus change may have destroyed the control.
    if (IsWindow(control)) ClickButton(control);
}

bool Mnemonic(HWND dialog, unsigned char c) {
    const HWND focus = ControlHolding(dialog, FocusIn(dialog));
    const HWND found = FindMnemonic(dialog, focus, c);
    if (!found) return false;
    ChooseMnemonic(dialog, found);
    return true;
}

}  // namespace

void FocusControl(HWND dialog, HWND control, bool selectAll) {
    if (!control) return;
    const UINT code = CodeOf(control, nullptr);
    SetFocus(control);
    // Handlers run by SetFocus may have moved the focus on, and then the text is left alone. The
    // range from 0 to 0xFFFF takes in the whole text.
    if (selectAll && (code & DLGC_HASSETSEL) && GetFocus() == control)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    if (DialogInfo* info = FindDialog(dialog)) {
        if (GetFocus() == control) info->lastFocus = control;
    }
}

void ShowDefaultButton(HWND dialog, HWND button, bool isDefault) {
    if (!IsPushButton(button) || GetParent(button) != dialog) return;
    const bool now = TypeOf(button) == BS_DEFPUSHBUTTON;
    // Nothing is sent when the border is right already, which spares redraws as FocusChanged goes
    // through the controls.
    if (now == isDefault) return;
    SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void FocusChanged(HWND dialog, HWND control) {
    DialogInfo* info = FindDialog(dialog);
    if (!info) return;
    if (control && IsChild(dialog, control)) info->lastFocus = control;
    const HWND holder = ControlHolding(dialog, control);
    HWND def = info->defId ? GetDlgItem(dialog, info->defId) : HWND{};
    // lastFocus keeps the exact window, but the border goes by the direct child that holds it. A
    // push button there replaces the default id, and the loop takes the border from the others, so
    // two buttons do not show it at once.
    if (holder && IsPushButton(holder)) def = holder;
    for (HWND c : ControlsOf(dialog)) ShowDefaultButton(dialog, c, c == def);
}

}  // namespace vok::dialog

using namespace vok::dialog;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    // FALSE leaves the message to the caller. Past this point the answer is TRUE, because the
    // message is used or dispatched here, and a caller that dispatched it again would deliver it
    // twice.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    bool done = false;
    switch (msg->message) {
        case WM_KEYDOWN:
            done = KeyDown(dialog, msg);
            break;
        case WM_CHAR:
            // WM_SYSCHAR below skips this question, so Alt with a letter works even from a control
            // that takes characters.
            if (!(CodeOf(FocusIn(dialog), msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))
                done = Mnemonic(dialog, static_cast<unsigned char>(msg->wParam));
            break;
        case WM_SYSCHAR:
            done = Mnemonic(dialog, static_cast<unsigned char>(msg->wParam));
            break;
        default:
            break;
    }
    if (!done) {
        // Keys used above are not translated, so a Tab that moved the focus leaves no WM_CHAR
        // behind for the control that now has it.
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}
