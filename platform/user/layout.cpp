// Where windows are and what of them shows: the z-order, visible regions, and the repainting of
// what a change uncovers. Every window is clipped by its children and by the windows above it,
// so a window never draws over another one.
#include <algorithm>

#include "host/common/windows1252.h"
#include "platform/user/internal.h"

namespace vok::user {
namespace {

// The right and bottom edges are outside: a rectangle from 0 to 10 holds 9 but not 10, so two
// windows side by side never both claim a point, and an empty rectangle holds none.
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ScreenBounds() {
    const gdi::Surface& s = gdi::Screen();
    return RECT{0, 0, s.width, s.height};
}

// Hands out the part of `available` (screen coordinates) that each shown child of `parent`
// gets, top first; gives what no child took.
gdi::Region Distribute(const Window& parent, const gdi::Region& available, Visibility& v) {
    // `remaining` shrinks as the children are walked from the top, so a lower one gets only what
    // is left. With 0 to 100 available across, a top child at 0 to 50 gets all of its place, the
    // next at 25 to 75 gets 50 to 75, and 75 to 100 is returned as the parent's own.
    gdi::Region remaining = available;
    for (HWND c : parent.children) {
        const Window* w = Find(c);
        // A hidden child is skipped with its whole subtree, so none of them gets an entry in
        // `v.windows`.
        if (!w || !(w->style & WS_VISIBLE)) continue;
        const RECT r = ScreenRectOf(*w);
        const gdi::Region window = remaining.IntersectRect(r);
        const gdi::Region client = window.IntersectRect(ClientScreenRectOf(*w));
        const gdi::Region own = Distribute(*w, client, v);
        VisibleParts& parts = v.windows[c.h];
        parts.client = own;
        // `client` minus `own` is what the grandchildren took; taking that from the window part
        // leaves the frame and the uncovered client area.
        parts.window = window.Subtract(client.Subtract(own));
        remaining = remaining.Subtract(gdi::Region(r));
    }
    return remaining;
}

// Gives the index at which a window enters its parent's list when raised. An ordinary top-level
// window goes below the leading topmost ones: with two of those in front the answer is 2. Topmost
// windows and children of other windows go to 0.
std::size_t BandStart(const Window& parent, const Window& w) {
    if (!IsDesktop(parent.handle) || (w.exStyle & WS_EX_TOPMOST)) return 0;
    std::size_t i = 0;
    while (i < parent.children.size()) {
        const Window* c = Find(parent.children[i]);
        if (!c || !(c->exStyle & WS_EX_TOPMOST)) break;
        ++i;
    }
    return i;
}

bool SameParts(const Visibility& a, const Visibility& b) {
    if (a.windows.size() != b.windows.size() || !(a.desktop == b.desktop)) return false;
    // The sizes were found equal above, so `j` cannot run past its end; both maps are in handle
    // order, so equal sets of windows pair up.
    for (auto i = a.windows.begin(), j = b.windows.begin(); i != a.windows.end(); ++i, ++j) {
        if (i->first != j->first || !(i->second.window == j->second.window)) return false;
    }
    return true;
}

bool SameWindows(const std::vector<host::TopLevelWindow>& a,
                 const std::vector<host::TopLevelWindow>& b) {
    // The order counts too, so a change of z-order alone makes the lists differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const host::TopLevelWindow& x, const host::TopLevelWindow& y) {
                          return x.id == y.id && x.rect.left == y.rect.left &&
                                 x.rect.top == y.rect.top && x.rect.right == y.rect.right &&
                                 x.rect.bottom == y.rect.bottom && x.visible == y.visible &&
                                 x.active == y.active && x.owner == y.owner && x.title == y.title;
                      });
}

void QueueOnce(std::vector<HWND>& list, HWND h) {
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

}  // namespace

Visibility ComputeVisibility() {
    Visibility v;
    if (Window* d = Find(S().desktop)) v.desktop = Distribute(*d, gdi::Region(ScreenBounds()), v);
    return v;
}

Visibility BeginChange() {
    // A copy of what the last EndChange stored, not a new computation. It must be taken before the
    // windows are altered, and handed to the EndChange that closes the change.
    return S().visible;
}

void EndChange(const Visibility& before) {
    State& s = S();
    Visibility after = ComputeVisibility();
    const gdi::Region desktop = after.desktop.Subtract(before.desktop);
    if (!desktop.Empty()) PaintDesktop(desktop);
    // A saver took the desktop from the screen and covers it: the picture is not needed whole.
    if (after.desktop.Empty() && s.desktopPicture.Whole() && gdi::ScreenReads() > 0) {
        s.desktopPicture.Release();
    }
    for (const auto& [h, parts] : after.windows) {
        Window* w = Find(HWND(h));
        const auto old = before.windows.find(h);
        // A window that did not show before, or whose contents moved, is exposed in full; any
        // other only where it gained ground.
        const bool fresh = old == before.windows.end() || s.moved.count(h);
        const gdi::Region client = fresh ? parts.client : parts.client.Subtract(old->second.client);
        gdi::Region frame = parts.window.Subtract(parts.client);
        if (!fresh) frame = frame.Subtract(old->second.window);
        if (!client.Empty()) {
            // Visible parts are in screen coordinates and the update region in client ones: with
            // the client origin at (100, 50), screen point (120, 60) becomes (20, 10).
            const POINT o = ClientOriginOf(*w);
            w->update = w->update.Union(client.Offset(-o.x, -o.y));
            w->erase = true;
            QueueOnce(s.pendingErase, HWND(h));
        }
        if (!frame.Empty()) QueueOnce(s.pendingFrame, HWND(h));
    }
    s.moved.clear();
    // Compared here because the next line moves `after` away.
    const bool changed = !SameParts(before, after);
    s.visible = std::move(after);
    RefreshDCs();
    CheckUnderCursor();
    if (changed) TellHostWindows();
}

// The host hears of the top-level windows whenever what it shows of them may have changed:
// their places and visibility, the active one, their titles.
void TellHostWindows() {
    host::Host* h = Host();
    if (!h) return;
    std::vector<host::TopLevelWindow> windows;
    for (HWND w : TopLevelWindows()) {
        host::TopLevelWindow t;
        t.id = w.h;
        RECT r{};
        GetWindowRect(w, &r);
        t.rect = host::Rect{r.left, r.top, r.right, r.bottom};
        t.visible = IsWindowVisible(w) != FALSE;
        t.active = w == S().active;
        // The stored text, not WM_GETTEXT: the program's procedures hear nothing of this.
        if (const Window* win = Find(w)) {
            t.title = charset::Windows1252ToUtf8(win->text);
            if (Find(win->owner)) t.owner = win->owner.h;
        }
        windows.push_back(std::move(t));
    }
    State& s = S();
    // `toldWindows` tells "never told" from "told of no windows", so the first report goes out
    // even when the list is empty.
    if (s.toldWindows && SameWindows(windows, s.toldHost)) return;
    s.toldWindows = true;
    s.toldHost = windows;
    h->WindowsChanged(windows);
}

void FlushErase() {
    State& s = S();
    // Each entry leaves the list before its message goes out, since the window's procedure may
    // queue more or destroy windows; the loop runs until the list is empty, and a handle that no
    // longer exists is dropped.
    while (!s.pendingFrame.empty()) {
        const HWND h = s.pendingFrame.front();
        s.pendingFrame.erase(s.pendingFrame.begin());
        if (Find(h)) SendMessage(h, WM_NCPAINT, 1, 0);
    }
    while (!s.pendingErase.empty()) {
        const HWND h = s.pendingErase.front();
        s.pendingErase.erase(s.pendingErase.begin());
        EraseNow(h);
    }
}

void MarkMoved(HWND window) {
    Window* w = Find(window);
    if (!w) return;
    // Descendants are marked as well, as they travel with the window. The marks last until the
    // next EndChange, which clears them.
    S().moved.insert(window.h);
    for (HWND c : w->children) MarkMoved(c);
}

// Changes only the parent's list: the child's `parent` field is left alone, and a child already
// listed would appear twice, so BringToTop erases it first.
void LinkChild(Window& parent, HWND child, bool atBottom) {
    Window* w = Find(child);
    if (!w) return;
    auto& list = parent.children;
    if (atBottom) {
        list.push_back(child);
    } else {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(BandStart(parent, *w)), child);
    }
}

void UnlinkChild(HWND window) {
    Window* w = Find(window);
    if (!w) return;
    if (Window* p = Find(w->parent)) std::erase(p->children, window);
}

void BringToTop(HWND window) {
    Window* w = Find(window);
    Window* p = w ? Find(w->parent) : nullptr;
    if (!p) return;
    std::erase(p->children, window);
    LinkChild(*p, window, false);
    if (!IsDesktop(p->handle)) return;
    // Collected first because each recursive call reorders `p->children`.
    std::vector<HWND> owned;
    for (HWND c : p->children) {
        const Window* o = Find(c);
        if (o && o->owner == window) owned.push_back(c);
    }
    // Raised from the lowest up, which keeps their order: for owned windows A above B, B is raised
    // first and then A, so A ends on top again.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) BringToTop(*it);
}

void PaintDesktop(const gdi::Region& screenRegion) {
    gdi::Surface& screen = gdi::Screen();
    const DesktopPicture& picture = S().desktopPicture;
    const COLORREF c = GetSysColor(COLOR_BACKGROUND);
    // Repacks the colour with red in the high byte, as the screen rows take it: red 0, green 128,
    // blue 255 gives 0x0080FF.
    const std::uint32_t background = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                                     (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    const gdi::Region area = screenRegion.IntersectRect(ScreenBounds());
    if (!area.Empty()) gdi::BeforeScreenDrawing();
    for (const RECT& r : area.Rects()) {
        for (int y = r.top; y < r.bottom; ++y) {
            picture.PaintRow(y, r.left, r.right, screen.Row32(y), background);
        }
        gdi::AddScreenDamage(r);
    }
}

HWND WindowAt(POINT p) {
    Window* level = Find(S().desktop);
    if (!level) return HWND{};
    HWND found = level->handle;
    for (;;) {
        // A point on a window's frame belongs to that window; its children are clipped to the
        // client area and are not asked.
        if (!IsDesktop(level->handle) && !Contains(ClientScreenRectOf(*level), p)) break;
        Window* next = nullptr;
        for (HWND c : level->children) {
            Window* w = Find(c);
            if (w && (w->style & WS_VISIBLE) && Contains(ScreenRectOf(*w), p)) {
                next = w;
                break;
            }
        }
        // Only a disabled child window yields to its parent. A disabled top-level window is still
        // the answer, so the point does not fall through to the desktop.
        if (!next || (!IsDesktop(level->handle) && (next->style & WS_DISABLED))) break;
        found = next->handle;
        level = next;
    }
    return found;
}

}  // namespace vok::user

using namespace vok::user;

HWND WindowFromPoint(POINT point) {
    return WindowAt(point);
}

namespace {

bool IsHideCommand(int command) {
    return command == SW_HIDE || command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
           command == 7;  // SW_SHOWMINNOACTIVE: there are no icons, so minimised is hidden
}

void Hide(HWND h) {
    SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
    // The procedure may have destroyed or hidden the window while handling the message, so it is
    // looked up again.
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) return;
    const Visibility before = BeginChange();
    w->style &= ~WS_VISIBLE;
    EndChange(before);
    if (S().active == h) ActivateNext(h);
    FlushErase();
}

}  // namespace

// The result says whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND h, int command) {
    Window* w = Find(h);
    if (!w || IsDesktop(h)) return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (IsHideCommand(command)) {
        if (wasVisible) Hide(h);
        return wasVisible;
    }
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && IsTopLevel(*w) &&
                          !(w->style & WS_DISABLED);
    if (!wasVisible) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(h))) return FALSE;
        const Visibility before = BeginChange();
        w->style |= WS_VISIBLE;
        // Raised within the same change that shows it, so visibility is computed once, with the
        // window already in its final place.
        if (activate) BringToTop(h);
        EndChange(before);
    }
    if (activate && S().active != h && Find(h)) Activate(h, WA_ACTIVE);
    FlushErase();
    return wasVisible;
}

// The window's contents do not travel with it: all of it is painted again, whatever `repaint`
// says, so the screen never shows stale pixels.
void MoveWindow(HWND h, int x, int y, int width, int height, BOOL) {
    Window* w = Find(h);
    if (!w || IsDesktop(h)) return;
    // Negative sizes count as 0, so the rectangle is never inverted.
    const RECT r{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = r.right - r.left != w->rect.right - w->rect.left ||
                       r.bottom - r.top != w->rect.bottom - w->rect.top;
    if (!moved && !sized) return;
    const Visibility before = BeginChange();
    w->rect = r;
    MarkMoved(h);
    EndChange(before);
    FlushErase();
    if (!(w = Find(h))) return;
    RECT client;
    GetClientRect(h, &client);
    if (sized)
        SendMessage(h, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    // The WM_SIZE handler may have destroyed the window. WM_MOVE reports the client area's corner,
    // not the window's: a left edge at 10 with a frame 4 wide gives 14.
    if (moved && (w = Find(h))) {
        const RECT in = Insets(*w);
        SendMessage(h, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(w->rect.left + in.left),
                               static_cast<WORD>(w->rect.top + in.top)));
    }
}

namespace vok::user {

void SetNonClientHandler(const NonClientHandler* handler) {
    // Another handler can mean other frame widths and so other client areas, so the shown windows
    // are marked to be exposed in full, frames included.
    const Visibility before = BeginChange();
    for (auto& [h, w] : S().windows) {
        if (w->style & WS_VISIBLE) MarkMoved(HWND(h));
    }
    S().nonClient = handler;
    EndChange(before);
    FlushErase();
}

}  // namespace vok::user
