// Creating and destroying windows.
#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/user/internal.h"

using namespace vok::user;

namespace {

// The search goes on from the last handle given, so a freed handle is not reused at once. After
// 0xFFFE it wraps to 0x0100, which skips 0xFFFF (HWND_BROADCAST) and the desktop's low handle.
// Gives a null handle when no free one turns up.
HWND NewHandle() {
    State& s = S();
    for (int tries = 0; tries < 0x10000; ++tries) {
        const WORD h = s.nextHandle;
        s.nextHandle = s.nextHandle >= 0xFFFE ? 0x0100 : static_cast<WORD>(s.nextHandle + 1);
        if (!s.windows.Has(h)) return HWND(h);
    }
    return HWND{};
}

bool IsTopmost(HWND window) {
    Window* w = Find(window);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

// Puts the new window into the tree; the caller checked the parent.
HWND AddWindow(WindowClass& cls, DWORD exStyle, DWORD style, const RECT& rect, HWND parent,
               HWND owner, HMENU menu, HINSTANCE instance) {
    const HWND h = NewHandle();
    if (!h) return HWND{};
    auto w = std::make_unique<Window>();
    w->handle = h;
    w->cls = &cls;
    w->proc = cls.wc.lpfnWndProc;
    // WS_VISIBLE is held back until Create has sent the creation messages and calls ShowWindow.
    w->style = style & ~WS_VISIBLE;
    // Owned windows of a topmost window stay above it, so they are topmost too.
    w->exStyle = exStyle | (IsTopmost(owner) ? WS_EX_TOPMOST : 0);
    w->parent = parent;
    w->owner = owner;
    w->instance = instance;
    // For a child window the menu argument carries its identifier.
    w->id = (style & WS_CHILD) ? menu.h : 0;
    w->rect = rect;
    w->extra.assign(static_cast<std::size_t>(cls.wc.cbWndExtra), 0);
    S().windows.Add(h.h, std::move(w));
    // FreeTree takes this count down again, so each window added must also leave through FreeTree.
    ++cls.windows;
    vok::accounting::Created(vok::accounting::Kind::Window);
    LinkChild(*Find(parent), h, (style & WS_CHILD) != 0);
    return h;
}

void FreeTree(HWND h);

// Gives false when the window itself went meanwhile.
bool FreeChildren(HWND h) {
    // The window is looked up again each round, because freeing a child sends WM_NCDESTROY and its
    // handler may destroy this window or change its children.
    for (Window* w = Find(h); w; w = Find(h)) {
        if (w->children.empty()) return true;
        const HWND c = w->children.front();
        if (Find(c)) {
            FreeTree(c);
        } else {
            // A handle whose window is already gone is dropped from the list, or the loop would
            // never end.
            w->children.erase(w->children.begin());
        }
    }
    return false;
}

// Frees the window and its descendants, children first; each gets WM_NCDESTROY.
void FreeTree(HWND h) {
    Window* w = Find(h);
    if (!w) return;
    w->destroying = true;
    if (!FreeChildren(h)) return;
    KillWindowTimers(h);
    PurgeMessages(h);
    WindowGoing(h);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    if (!FreeChildren(h)) return;  // children made during WM_NCDESTROY go too
    // The window procedure has run since the first lookup, so the old pointer may be stale;
    // FreeChildren has just confirmed that the window exists.
    w = Find(h);
    // Timers and messages are cleared a second time, since the WM_NCDESTROY handler could have
    // added new ones.
    KillWindowTimers(h);
    ForgetWindowDCs(h);
    UnlinkChild(h);
    State& s = S();
    std::erase(s.pendingErase, h);
    std::erase(s.pendingFrame, h);
    if (s.active == h) s.active = HWND{};
    if (s.underCursor == h) s.underCursor = HWND{};
    if (s.lastClick.window == h) s.lastClick.valid = false;
    WindowGoing(h);
    PurgeMessages(h);
    --w->cls->windows;
    s.windows.Remove(h.h);
    vok::accounting::Released(vok::accounting::Kind::Window);
}

// WM_DESTROY goes to the window first and then to its descendants, which still exist.
void SendDestroy(HWND h) {
    SendMessage(h, WM_DESTROY, 0, 0);
    Window* w = Find(h);
    if (!w) return;
    // A copy, because a handler may create or destroy children during the walk.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (Window* cw = Find(c)) {
            // With the mark set, a DestroyWindow call on this child from a handler returns at once
            // and sends no second WM_DESTROY.
            cw->destroying = true;
            SendDestroy(c);
        }
    }
}

HWND Create(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
            int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    EnsureDesktop();
    WindowClass* cls = FindClass(className);
    if (!cls) return HWND{};
    HWND owner;
    if (IsDesktop(parent)) parent = HWND{};
    if (style & WS_CHILD) {
        if (!Find(parent)) return HWND{};
    } else {
        if (parent && !Find(parent)) return HWND{};
        // Without WS_CHILD the parent argument names an owner: its top-level window becomes the
        // owner, and the new window itself sits under the desktop.
        owner = TopLevelOf(parent);
        parent = S().desktop;
    }
    // Negative sizes count as 0: x 10 with width -5 gives left 10 and right 10.
    const RECT rect{x, y, x + (width > 0 ? width : 0), y + (height > 0 ? height : 0)};
    const HWND h = AddWindow(*cls, exStyle, style, rect, parent, owner, menu, instance);
    if (!h) return HWND{};

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = (style & WS_CHILD) ? parent : owner;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    const LPARAM create = reinterpret_cast<LPARAM>(&cs);
    // Refusing WM_NCCREATE frees the window directly, with WM_NCDESTROY but no WM_DESTROY;
    // returning -1 from WM_CREATE goes through DestroyWindow, which sends both.
    if (!SendMessage(h, WM_NCCREATE, 0, create)) {
        FreeTree(h);
        return HWND{};
    }
    // Any handler may destroy the window, so it is looked up again after the messages below as
    // well.
    if (!Find(h)) return HWND{};
    if (SendMessage(h, WM_CREATE, 0, create) == -1) {
        DestroyWindow(h);
        return HWND{};
    }
    Window* w = Find(h);
    if (!w) return HWND{};
    RECT client;
    GetClientRect(h, &client);
    SendMessage(h, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    if ((w = Find(h))) {
        const RECT in = Insets(*w);
        // The position is that of the client area within the parent's: rect.left 100 with a left
        // inset of 4 sends 104.
        SendMessage(h, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(w->rect.left + in.left),
                               static_cast<WORD>(w->rect.top + in.top)));
    }
    if ((style & WS_VISIBLE) && Find(h)) ShowWindow(h, SW_SHOW);
    return Find(h) ? h : HWND{};
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
    if (vok::faults::ShouldFail("CreateWindowEx")) return HWND{};
    return Create(exStyle, className, title, style, x, y, width, height, parent, menu, instance,
                  param);
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    if (vok::faults::ShouldFail("CreateWindow")) return HWND{};
    return Create(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND h) {
    Window* w = Find(h);
    if (!w || IsDesktop(h)) return FALSE;
    // A nested call for a window already on its way out reports success and leaves the work to the
    // outer call.
    if (w->destroying) return TRUE;
    w->destroying = true;

    // Owned windows go first, while their owner still exists. Each is looked up again, since
    // destroying one may take others with it.
    for (HWND other : TopLevelWindows()) {
        Window* o = Find(other);
        if (o && o->owner == h) DestroyWindow(other);
    }
    if (!(w = Find(h))) return TRUE;
    if (w->style & WS_VISIBLE) {
        // The visibility from before the style change is what EndChange is given to compare with,
        // so it must be taken first.
        const Visibility before = BeginChange();
        w->style &= ~WS_VISIBLE;
        EndChange(before);
    }
    if (S().active == h) ActivateNext(h);
    // Focus and capture may be held by a descendant, so the whole subtree is checked; this needs
    // the parent links, which are still intact here.
    if (IsInSubtree(S().focus, h)) SetFocus(HWND{});
    if (IsInSubtree(S().capture, h)) S().capture = HWND{};
    FlushErase();

    // Handlers run by the steps above may have removed the window already.
    if (!Find(h)) return TRUE;
    // Two passes: the whole tree hears WM_DESTROY while it still exists, and only then is it freed
    // from the children up.
    SendDestroy(h);
    FreeTree(h);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return Find(window) != nullptr;
}
