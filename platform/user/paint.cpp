// Window device contexts, update regions and painting. A window DC draws on the screen within
// the window's visible region; a DC of a hidden window reads and writes whatever the screen
// shows in the window's rectangle.
#include "platform/faults.h"
#include "platform/user/internal.h"

namespace vok::user {
namespace {

// Where a DC's point (0, 0) lies on the screen, and the region it may draw in, also in screen
// coordinates.
struct Geometry {
    POINT origin;
    gdi::Region visible;
};

gdi::Region WholeScreen() {
    const gdi::Surface& s = gdi::Screen();
    return gdi::Region(RECT{0, 0, s.width, s.height});
}

RECT ScreenBounds() {
    const gdi::Surface& s = gdi::Screen();
    return RECT{0, 0, s.width, s.height};
}

// Where a DC's entry draws, into g (whose storage is kept: a window DC is made every frame).
void GeometryOf(const DcEntry& e, Geometry* g) {
    g->origin = POINT{};
    g->visible.Clear();
    if (e.gone) return;
    // A DC without a window, or for the desktop, covers the entire screen and is not clipped by
    // the windows on it.
    if (!e.window || IsDesktop(e.window)) {
        g->visible.Assign(ScreenBounds());
        return;
    }
    Window* w = Find(e.window);
    if (!w) return;
    const RECT area = e.whole ? ScreenRectOf(*w) : ClientScreenRectOf(*w);
    g->origin = POINT{area.left, area.top};
    // Shown windows have an entry. One hidden itself or by an ancestor has none and gets its
    // rectangle, cut to the screen. In the remaining case the region stays empty.
    const auto it = S().visible.windows.find(e.window.h);
    if (it != S().visible.windows.end()) {
        g->visible = e.whole ? it->second.window : it->second.client;
    } else if (!ShownWithAncestors(*w)) {
        g->visible = WholeScreen().IntersectRect(area);
    }
    // The clip is in screen coordinates, like the visible region, and narrows a paint DC to the
    // area being updated.
    if (e.paint) g->visible = g->visible.Intersect(e.paintClip);
}

// One object shared by MakeDC and RefreshDCs, so its contents hold only until the next use.
Geometry& Scratch() {
    static auto* g = new Geometry;
    return *g;
}

RECT ClientArea(const Window& w) {
    const RECT c = ClientScreenRectOf(w);
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// Hidden windows are marked too, and keep the region until they can be painted. The desktop has no
// update region in use here, so it is painted at once.
void InvalidateAll(bool erase) {
    for (auto& [h, w] : S().windows) {
        if (IsDesktop(HWND(h))) continue;
        w->update = gdi::Region(ClientArea(*w));
        if (erase) w->erase = true;
    }
    PaintDesktop(S().visible.desktop);
}

}  // namespace

HDC MakeDC(const DcEntry& entry) {
    Geometry& g = Scratch();
    GeometryOf(entry, &g);
    const HDC dc = gdi::CreateDeviceDC(&gdi::Screen(), g.origin, g.visible);
    if (!dc) return dc;
    State& s = S();
    if (s.spareDcs.empty()) {
        s.dcs[dc.h] = entry;
    } else {
        // Reuses a map node put aside by DeleteEntry, changing its key and value, so that making a
        // DC every frame need not allocate one.
        auto node = std::move(s.spareDcs.back());
        s.spareDcs.pop_back();
        node.key() = dc.h;
        node.mapped() = entry;
        s.dcs.insert(std::move(node));
    }
    return dc;
}

void DeleteEntry(HDC dc) {
    gdi::DeleteDeviceDC(dc);
    State& s = S();
    auto node = s.dcs.extract(dc.h);
    // Up to eight nodes are kept for MakeDC; further ones are freed.
    if (!node.empty() && s.spareDcs.size() < 8) s.spareDcs.push_back(std::move(node));
}

// Gives open DCs their new origin and region after a layout change, so one the program still holds
// does not draw where its window no longer shows.
void RefreshDCs() {
    Geometry& g = Scratch();
    for (const auto& [h, e] : S().dcs) {
        GeometryOf(e, &g);
        gdi::SetDeviceDCVisible(HDC(h), g.origin, g.visible);
    }
}

void ForgetWindowDCs(HWND window) {
    for (auto& [h, e] : S().dcs) {
        if (e.window == window) {
            // The entry stays, so the program can still release the DC. The flag makes GeometryOf
            // return an empty region, so a later RefreshDCs does not bring the drawing area back.
            e.gone = true;
            gdi::SetDeviceDCVisible(HDC(h), POINT{}, gdi::Region());
        }
    }
}

void ReleaseAllDCs() {
    for (const auto& [h, e] : S().dcs) gdi::DeleteDeviceDC(HDC(h));
    S().dcs.clear();
}

// The erase that follows an exposure: sent at once, through a DC limited to the update region.
void EraseNow(HWND h) {
    Window* w = Find(h);
    // A hidden window keeps its erase flag, and BeginPaint sends the erase later.
    if (!w || !w->erase || !ShownWithAncestors(*w)) return;
    const POINT o = ClientOriginOf(*w);
    DcEntry e;
    e.window = h;
    e.paint = true;
    e.paintClip = w->update.Offset(o.x, o.y);
    const HDC dc = MakeDC(e);
    if (!dc) return;  // BeginPaint tries again
    // Cleared before sending, so that a BeginPaint called by the handler does not erase a second
    // time. The update region stays, and WM_PAINT still follows.
    w->erase = false;
    const LRESULT erased = SendMessage(h, WM_ERASEBKGND, dc.h, 0);
    DeleteEntry(dc);
    // The handler may have destroyed the window. A result of 0 is remembered for BeginPaint, which
    // reports it in `fErase`.
    if ((w = Find(h))) w->eraseFailed = erased == 0;
}

namespace {

// Searches top first, and a parent before its children. The filter accepts that one window, not
// its children, but the search still passes through other windows to reach it.
HWND FirstNeedingPaint(const Window& parent, HWND filter) {
    for (HWND c : parent.children) {
        const Window* w = Find(c);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if ((!filter || filter == c) && !w->update.Empty()) return c;
        if (const HWND inner = FirstNeedingPaint(*w, filter)) return inner;
    }
    return HWND{};
}

}  // namespace

HWND WindowNeedingPaint(HWND filter) {
    const Window* d = Find(S().desktop);
    return d ? FirstNeedingPaint(*d, filter) : HWND{};
}

}  // namespace vok::user

using namespace vok::user;

HDC GetDC(HWND window) {
    if (vok::faults::ShouldFail("GetDC")) return HDC{};
    if (window && !Find(window)) return HDC{};
    DcEntry e;
    e.window = window;
    return MakeDC(e);
}

HDC GetWindowDC(HWND window) {
    if (vok::faults::ShouldFail("GetWindowDC")) return HDC{};
    if (window && !Find(window)) return HDC{};
    DcEntry e;
    e.window = window;
    e.whole = true;
    return MakeDC(e);
}

// A DC from BeginPaint is refused with 0, as EndPaint has to delete it. The window argument is not
// used.
int ReleaseDC(HWND, HDC dc) {
    const auto it = S().dcs.find(dc.h);
    if (!dc || it == S().dcs.end() || it->second.paint) return 0;
    DeleteEntry(dc);
    return 1;
}

// Children keep their own update regions: invalidating a window does not repaint them, as
// the parent never draws over them.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    // With no window, everything is invalidated and `rect` is ignored.
    if (!window) return InvalidateAll(erase != 0);
    Window* w = Find(window);
    if (!w) return;
    if (IsDesktop(window)) {
        const vok::gdi::Region all = S().visible.desktop;
        return PaintDesktop(rect ? all.IntersectRect(*rect) : all);
    }
    const RECT client = ClientArea(*w);
    const vok::gdi::Region r =
        rect ? vok::gdi::Region(client).IntersectRect(*rect) : vok::gdi::Region(client);
    // A rectangle wholly outside the client area changes nothing, not even the erase flag.
    if (r.Empty()) return;
    w->update = w->update.Union(r);
    if (erase) w->erase = true;
}

void ValidateRect(HWND window, const RECT* rect) {
    Window* w = Find(window);
    if (!w) return;
    w->update = rect ? w->update.Subtract(vok::gdi::Region(*rect)) : vok::gdi::Region();
    // With nothing left to paint, the pending erase is dropped too; after a partial validation it
    // stays.
    if (w->update.Empty()) w->erase = false;
}

// Calls the window procedure directly, without the queue, and only if the window is shown and has
// something to paint.
void UpdateWindow(HWND window) {
    Window* w = Find(window);
    if (w && ShownWithAncestors(*w) && !w->update.Empty()) SendMessage(window, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* w = Find(window);
    if (!w || !paint) return HDC{};
    *paint = PAINTSTRUCT{};
    // The window may have shrunk since it was invalidated, so the region is cut to the present
    // client area.
    const vok::gdi::Region update = w->update.Intersect(vok::gdi::Region(ClientArea(*w)));
    const bool erase = w->erase;
    const bool eraseFailed = w->eraseFailed;
    // Emptied before WM_ERASEBKGND is sent and the program draws, so anything invalidated
    // meanwhile is kept for the next WM_PAINT.
    w->update = vok::gdi::Region();
    w->erase = w->eraseFailed = false;

    const POINT o = ClientOriginOf(*w);
    DcEntry e;
    e.window = window;
    e.paint = true;
    e.paintClip = update.Offset(o.x, o.y);
    const HDC dc = MakeDC(e);
    paint->hdc = dc;
    paint->rcPaint = update.Bounds();
    if (!dc) return dc;
    paint->fErase = eraseFailed;
    // An erase still pending is sent now, and its result replaces the one kept from EraseNow. TRUE
    // tells the program to draw the background itself.
    if (erase) paint->fErase = SendMessage(window, WM_ERASEBKGND, dc.h, 0) == 0;
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint) return;
    const auto it = S().dcs.find(paint->hdc.h);
    // Only DCs from BeginPaint are deleted here. A second call with the same structure finds no
    // entry unless the handle is in use again.
    if (paint->hdc && it != S().dcs.end() && it->second.paint) DeleteEntry(paint->hdc);
}
