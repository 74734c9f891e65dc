// A dialog's controls: finding them by id, their texts and checks, and the tab and group order
// that the keyboard interface walks.
#include <algorithm>

#include "platform/dialog/internal.h"
#include "platform/user/internal.h"

namespace vok::dialog {
namespace {

// Puts a dialog's controls into one order and finds controls in it by id or by position.
// ControlsOf builds that order afresh on each call from the recorded template order and the
// window's current children; GroupOf cuts a group out of it, and the tab and group searches walk
// the result with Cycle. The functions that take a dialog and an id go another way: they look
// through the direct children with GetDlgItem and act on what it finds. Nothing is kept here
// between calls.
bool HasStyle(HWND h, DWORD bits) {
    return (GetWindowLong(h, GWL_STYLE) & bits) != 0;
}

// By the control's own style: a dialog that is not shown yet still has its tab stops.
bool Usable(HWND h) {
    return HasStyle(h, WS_VISIBLE) && IsWindowEnabled(h);
}

// The position of `control` in `all`, or -1.
int IndexIn(const std::vector<HWND>& all, HWND control) {
    const auto it = std::find(all.begin(), all.end(), control);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// Steps from `from` through `all` cyclically, forward or back, to the first window that
// passes `accept`; `from` itself only after every other one. -1 start: from the very start
// (or end).
template <class Accept>
HWND Cycle(const std::vector<HWND>& all, int from, bool previous, Accept accept) {
    const int n = static_cast<int>(all.size());
    if (n == 0) return HWND{};
    for (int step = 1; step <= n; ++step) {
        int i;
        if (from < 0) {
            i = previous ? n - step : step - 1;
        } else {
            // The second % n is needed because a negative number has a negative remainder: with n
            // = 4, one step back from 0 is -1 % 4 = -1, then (-1 + 4) % 4 = 3.
            i = ((from + (previous ? -step : step)) % n + n) % n;
        }
        if (accept(all[static_cast<std::size_t>(i)])) return all[static_cast<std::size_t>(i)];
    }
    return HWND{};
}

}  // namespace

HWND DialogOf(HWND window) {
    for (HWND h = window; h && IsWindow(h); h = GetParent(h)) {
        if (FindDialog(h)) return h;
        // A popup is tested as a dialog first and then ends the walk, since its GetParent is its
        // owner, to whose dialog it does not belong.
        if (!HasStyle(h, WS_CHILD)) break;
    }
    return HWND{};
}

std::vector<HWND> ControlsOf(HWND dialog) {
    const user::Window* w = user::Find(dialog);
    if (!w) return {};
    std::vector<HWND> out;
    if (const DialogInfo* info = FindDialog(dialog)) {
        // The recorded order may still name controls that are gone, so just those that are
        // children now are taken.
        for (HWND c : info->order) {
            if (std::find(w->children.begin(), w->children.end(), c) != w->children.end())
                out.push_back(c);
        }
    }
    for (HWND c : w->children) {
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

// With WS_GROUP on controls 0 and 3 of five, control 1 gives start 0 and end 3, so controls 0 to
// 2. With no WS_GROUP before it, the group starts at the first control; a window that is not found
// gives an empty list.
std::vector<HWND> GroupOf(HWND control) {
    const std::vector<HWND> all = ControlsOf(GetParent(control));
    const int at = IndexIn(all, control);
    if (at < 0) return {};
    int start = at;
    while (start > 0 && !HasStyle(all[static_cast<std::size_t>(start)], WS_GROUP)) --start;
    int end = at + 1;
    while (end < static_cast<int>(all.size()) &&
           !HasStyle(all[static_cast<std::size_t>(end)], WS_GROUP))
        ++end;
    return std::vector<HWND>(all.begin() + start, all.begin() + end);
}

}  // namespace vok::dialog

using namespace vok::dialog;

HWND GetDlgItem(HWND dialog, int id) {
    const vok::user::Window* w = vok::user::Find(dialog);
    if (!w) return HWND{};
    // Ids are compared as 16-bit words, so -1 finds a control whose id is 0xFFFF. When several
    // children share an id, the first one is given.
    const WORD wanted = static_cast<WORD>(id);
    for (HWND c : w->children) {
        const vok::user::Window* cw = vok::user::Find(c);
        if (cw && cw->id == wanted) return c;
    }
    return HWND{};
}

int GetDlgCtrlID(HWND window) {
    // Sign-extended, so an id of 0xFFFF reads as -1, the counterpart of the cast in GetDlgItem.
    return static_cast<std::int16_t>(GetWindowWord(window, GWW_ID));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so the caller has a terminated string even when no text is copied.
    buffer[0] = 0;
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (const HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
    // Ids in the range that have no control are passed over; a `check` outside the range clears
    // the whole range.
    for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? 1 : 0);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> all = ControlsOf(dialog);
    // A null control, or one that is not a direct child, has index -1, so the search starts at the
    // first tab stop, or at the last when going back. A sole tab stop is its own successor.
    return Cycle(all, IndexIn(all, control), previous != 0,
                 [](HWND h) { return HasStyle(h, WS_TABSTOP) && Usable(h); });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // GroupOf reads the order of the control's own parent, so a control nested deeper or in
    // another dialog is refused here.
    if (GetParent(control) != dialog) return HWND{};
    const std::vector<HWND> group = GroupOf(control);
    return Cycle(group, IndexIn(group, control), previous != 0, Usable);
}

void MapDialogRect(HWND dialog, RECT* rect) {
    const DialogInfo* info = FindDialog(dialog);
    if (!rect || !info) return;
    // Each edge on its own, as the platform maps them.
    const RECT a = DialogToPixels(info->units, rect->left, rect->top, 0, 0);
    const RECT b = DialogToPixels(info->units, rect->right, rect->bottom, 0, 0);
    *rect = RECT{a.left, a.top, b.left, b.top};
}
