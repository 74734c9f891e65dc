/*
 * Keeps the table of device contexts and carries out the calls that create, delete, select into,
 * save and restore them. Device DCs draw on a surface handed to them, while memory DCs draw on
 * whichever bitmap is selected, starting with a 1x1 one of their own. Current and saved states
 * each hold their selected objects, so every path that copies, swaps or discards a state must keep
 * the holds balanced. Drawing asks EffectiveClip for the area it may touch; that result is cached,
 * so code changing the clip, origin or visible region must call ClipChanged. Freed DCs go back to
 * the table for FreshDc to reuse.
 */
#include "platform/gdi/dc.h"

#include <memory>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

constexpr std::size_t kMaxSavedStates = 256;

// Allocated once and never deleted, so the table stays usable while other static objects are being
// destroyed.
HandleTable<Dc>& Table() {
    static auto* table = new HandleTable<Dc>(1);
    return *table;
}

// The bitmap is left empty: device DCs have none, and CreateCompatibleDC fills in its own
// afterwards. No holds are taken here; AddDc does that.
DcState DefaultState() {
    DcState s;
    s.brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    s.pen = HPEN(GetStockObject(BLACK_PEN));
    s.font = HFONT(GetStockObject(SYSTEM_FONT));
    s.palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
    return s;
}

// Takes one hold per selected object on behalf of the DC. Each stored state needs its own set,
// matched later by one DropState.
void HoldState(const DcState& s, HDC dc) {
    for (HGDIOBJ h : {HGDIOBJ(s.bitmap), HGDIOBJ(s.brush), HGDIOBJ(s.pen), HGDIOBJ(s.font),
                      HGDIOBJ(s.palette)}) {
        if (h) HoldObject(h, dc);
    }
}

void DropState(const DcState& s) {
    for (HGDIOBJ h : {HGDIOBJ(s.bitmap), HGDIOBJ(s.brush), HGDIOBJ(s.pen), HGDIOBJ(s.font),
                      HGDIOBJ(s.palette)}) {
        if (h) DropObject(h);
    }
}

// Holds are taken only once the handle exists, because they are recorded against it. On failure
// nothing is held, and the caller must free any bitmap it made for the DC.
HDC AddDc(std::unique_ptr<Dc> dc) {
    Dc& ref = *dc;
    const HDC h(Table().Add(std::move(dc)));
    if (h) {
        HoldState(ref.state, h);
        vok::accounting::Created(vok::accounting::Kind::DC);
    }
    return h;
}

// A DC from those freed before (window DCs come and go every frame), as new but with the
// storage of its regions kept, or a new one.
std::unique_ptr<Dc> FreshDc() {
    std::unique_ptr<Dc> dc = Table().Spare();
    // The regions are moved out first, since the assignment of a new Dc would otherwise discard
    // their storage. Selected objects are reset to empty handles, so callers install DefaultState
    // before AddDc.
    Region visible = std::move(dc->visible);
    Region clip = std::move(dc->state.clip);
    Region effective = std::move(dc->effectiveClip);
    *dc = Dc{};
    visible.Clear();
    clip.Clear();
    effective.Clear();
    dc->visible = std::move(visible);
    dc->state.clip = std::move(clip);
    dc->effectiveClip = std::move(effective);
    return dc;
}

// The DC leaves the table first, so its handle no longer finds it. The current and saved states
// then release their objects before the DC's own bitmap is freed, as any of them may hold that
// bitmap.
void FreeDc(HDC h) {
    std::unique_ptr<Dc> dc = Table().Remove(h.h);
    if (!dc) return;
    DropState(dc->state);
    for (const DcState& s : dc->saved) DropState(s);
    if (dc->ownBitmap) FreeObject(dc->ownBitmap);
    vok::accounting::Released(vok::accounting::Kind::DC);
    Table().Recycle(std::move(dc));
}

// Swaps the object of one kind in the DC's state; gives the previous one.
template <class H>
HGDIOBJ Swap(H* slot, HGDIOBJ object, HDC dc) {
    const HGDIOBJ previous = *slot;
    // Selecting the object already in the slot leaves its holds unchanged.
    if (previous == object) return previous;
    HoldObject(object, dc);
    DropObject(previous);
    *slot = H(object);
    return previous;
}

// A bitmap can be selected into one memory DC at a time, and a DC's initial bitmap only into that
// DC. Refusal returns an empty handle and changes nothing.
HGDIOBJ SelectBitmap(Dc& dc, HDC h, HGDIOBJ object, const Object& bitmap) {
    if (dc.device) return HGDIOBJ{};
    if (bitmap.dcDefault && object.h != dc.ownBitmap.h) return HGDIOBJ{};
    if (bitmap.holder != 0 && bitmap.holder != h.h) return HGDIOBJ{};  // held by another DC
    // The bitmap's size bounds the effective clip.
    ClipChanged(dc);
    return Swap(&dc.state.bitmap, object, h);
}

}  // namespace

Dc* FindDc(HDC dc) {
    return Table().Find(dc.h);
}

// A memory DC's bitmap is looked up by handle on each call, so the result is nullptr if that
// handle no longer names a bitmap.
Surface* DcSurface(Dc& dc) {
    if (dc.device) return dc.deviceSurface;
    Object* b = FindObject(dc.state.bitmap, ObjectKind::Bitmap);
    return b ? &b->surface : nullptr;
}

// The returned reference is to the DC's own storage, and a later rebuild overwrites it. As an
// example, a 64x48 memory DC with the clip (10,10)-(100,20) ends up with (10,10)-(64,20).
const Region& EffectiveClip(Dc& dc) {
    const Surface* s = DcSurface(dc);
    const int w = s ? s->width : 0;
    const int h = s ? s->height : 0;
    // Surface and size are compared as well as the flag, so a different or resized surface forces
    // a rebuild even without ClipChanged.
    if (dc.clipCached && dc.cachedSurface == s && dc.cachedWidth == w && dc.cachedHeight == h)
        return dc.effectiveClip;
    // The clip is selected anew every frame: when one operand holds the other whole (a memory
    // DC's clip inside its bitmap, a window over the whole screen) the result is copied into
    // the storage the DC already has.
    const RECT all{0, 0, w, h};
    // While this stays null, dc.effectiveClip already holds the whole surface.
    const Region* base = nullptr;  // the surface, or its part the window sees
    Region visible;
    if (!dc.device || dc.visible.ContainsRect(all)) {
        dc.effectiveClip.Assign(all);
    } else {
        visible = dc.visible.IntersectRect(all);
        base = &visible;
    }
    const POINT o = DcOrigin(dc);
    if (dc.state.clipped) {
        const Region& inBase = base ? *base : dc.effectiveClip;
        // With a zero origin the DC's coordinates equal the surface's, so a clip lying inside the
        // base can be copied unshifted.
        if (o.x == 0 && o.y == 0 && !dc.state.clip.Empty() &&
            inBase.ContainsRect(dc.state.clip.Bounds()) &&
            (inBase.Rects().size() == 1 || dc.state.clip.Rects().size() == 1)) {
            dc.effectiveClip = dc.state.clip;
        } else if (o.x == 0 && o.y == 0 && inBase.Rects().size() == 1) {
            // Taken by value because inBase may be dc.effectiveClip itself, which the next
            // statement overwrites.
            const RECT within = inBase.Bounds();
            dc.effectiveClip.AssignIntersection(dc.state.clip, within);
        } else {
            // The general case shifts the clip to surface coordinates first: with origin (100,50),
            // a clip of (0,0)-(20,10) becomes (100,50)-(120,60).
            dc.effectiveClip = inBase.Intersect(dc.state.clip.Offset(o.x, o.y));
        }
    } else if (base) {
        dc.effectiveClip = std::move(visible);
    }
    dc.clipCached = true;
    dc.cachedSurface = s;
    dc.cachedWidth = w;
    dc.cachedHeight = h;
    return dc.effectiveClip;
}

// The surface is borrowed, not owned, and must outlive the DC. Origin and visible region are in
// surface coordinates.
HDC CreateDeviceDC(Surface* surface, POINT origin, const Region& visible) {
    if (!surface) return HDC{};
    std::unique_ptr<Dc> dc = FreshDc();
    dc->device = true;
    dc->deviceSurface = surface;
    dc->origin = origin;
    dc->visible = visible;
    // Assigning the default state would throw away the clip storage FreshDc kept, so it is carried
    // across.
    Region clip = std::move(dc->state.clip);
    dc->state = DefaultState();
    dc->state.clip = std::move(clip);
    return AddDc(std::move(dc));
}

// Moves a device DC while keeping its selected objects, colours and clip. Origin and visible
// region are not part of the cache check, hence the explicit ClipChanged.
void SetDeviceDCVisible(HDC h, POINT origin, const Region& visible) {
    Dc* dc = FindDc(h);
    if (!dc || !dc->device) return;
    dc->origin = origin;
    dc->visible = visible;
    ClipChanged(*dc);
}

void DeleteDeviceDC(HDC h) {
    Dc* dc = FindDc(h);
    if (dc && dc->device) FreeDc(h);
}

// An unknown DC or a font without an id falls back to the system font.
int SelectedFontId(HDC h) {
    Dc* dc = FindDc(h);
    const int id = dc ? FontIdOf(dc->state.font) : -1;
    return id < 0 ? kSystemFont : id;
}

}  // namespace vok::gdi

using vok::gdi::Dc;
using vok::gdi::FindDc;
using vok::gdi::FindObject;
using vok::gdi::Object;
using vok::gdi::ObjectKind;

// The given DC is only checked for validity; an empty handle is accepted, and nothing is copied
// from it.
HDC CreateCompatibleDC(HDC dc) {
    if (vok::faults::ShouldFail("CreateCompatibleDC")) return HDC{};
    if (dc && !FindDc(dc)) return HDC{};
    Object own;
    own.kind = ObjectKind::Bitmap;
    own.dcDefault = true;
    vok::gdi::MakeSurface(&own.surface, 1, 1, 1);
    const HBITMAP ownBitmap(vok::gdi::AddObject(std::move(own)));
    if (!ownBitmap) return HDC{};
    std::unique_ptr<Dc> memory = vok::gdi::FreshDc();
    memory->ownBitmap = ownBitmap;
    vok::gdi::Region clip = std::move(memory->state.clip);
    memory->state = vok::gdi::DefaultState();
    memory->state.clip = std::move(clip);
    memory->state.bitmap = ownBitmap;
    const HDC h = vok::gdi::AddDc(std::move(memory));
    // No DC took the bitmap over, so it has to be freed here.
    if (!h) vok::gdi::FreeObject(ownBitmap);
    return h;
}

BOOL DeleteDC(HDC h) {
    Dc* dc = FindDc(h);
    if (!dc || dc->device) return FALSE;  // device DCs belong to the window system
    vok::gdi::FreeDc(h);
    return TRUE;
}

// Gives back the previously selected object, except for regions, or an empty handle if either
// handle is unknown.
HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    Dc* dc = FindDc(h);
    Object* o = FindObject(object);
    if (!dc || !o) return HGDIOBJ{};
    switch (o->kind) {
        case ObjectKind::Bitmap:
            return vok::gdi::SelectBitmap(*dc, h, object, *o);
        case ObjectKind::Brush:
            return vok::gdi::Swap(&dc->state.brush, object, h);
        case ObjectKind::Pen:
            return vok::gdi::Swap(&dc->state.pen, object, h);
        case ObjectKind::Font:
            return vok::gdi::Swap(&dc->state.font, object, h);
        case ObjectKind::Palette:
            return vok::gdi::Swap(&dc->state.palette, object, h);
        case ObjectKind::Region:
            // As on the platform: the clip region is copied and its complexity returned.
            return HGDIOBJ(static_cast<WORD>(SelectClipRgn(h, HRGN(object))));
    }
    return HGDIOBJ{};
}

// The result is the new depth, so the first save returns 1; 0 means failure. The copied state
// takes its own holds.
int SaveDC(HDC h) {
    Dc* dc = FindDc(h);
    if (!dc || dc->saved.size() >= vok::gdi::kMaxSavedStates) return 0;
    dc->saved.push_back(dc->state);
    vok::gdi::HoldState(dc->state, h);
    return static_cast<int>(dc->saved.size());
}

// Levels count from 1. At depth 3, -1 gives 3 + 1 - 1 = 3, the latest, and -3 gives 1; 0 and -4
// are refused.
BOOL RestoreDC(HDC h, int saved) {
    Dc* dc = FindDc(h);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    const int level = saved < 0 ? depth + 1 + saved : saved;  // -1: the latest
    if (level < 1 || level > depth) return FALSE;
    vok::gdi::DropState(dc->state);
    // Releases the states above the chosen one. Restoring level 1 of 3 drops indexes 2 and 1,
    // while index 0 keeps its holds for the move below.
    for (int i = depth - 1; i >= level; --i) vok::gdi::DropState(dc->saved[i]);
    dc->state = std::move(dc->saved[level - 1]);  // its holds pass to the current state
    dc->saved.resize(level - 1);
    vok::gdi::ClipChanged(*dc);
    return TRUE;
}

// The handle is only checked: a memory DC over a monochrome bitmap also reports the screen's size
// and 32 bits.
int GetDeviceCaps(HDC h, int index) {
    if (!FindDc(h)) return 0;
    const vok::gdi::Surface& screen = vok::gdi::Screen();
    switch (index) {
        case HORZRES:
            return screen.width;
        case VERTRES:
            return screen.height;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        default:
            return 0;
    }
}

// Blit also uses this colour, for the 0 bits of a monochrome source on a colour target.
COLORREF SetTextColor(HDC h, COLORREF colour) {
    Dc* dc = FindDc(h);
    if (!dc) return vok::gdi::kInvalidColour;
    const COLORREF previous = dc->state.textColour;
    dc->state.textColour = colour;
    return previous;
}

COLORREF GetTextColor(HDC h) {
    Dc* dc = FindDc(h);
    return dc ? dc->state.textColour : vok::gdi::kInvalidColour;
}

// In Blit the target's background colour replaces 1 bits, and the source's decides which colour
// pixels become white on a monochrome target.
COLORREF SetBkColor(HDC h, COLORREF colour) {
    Dc* dc = FindDc(h);
    if (!dc) return vok::gdi::kInvalidColour;
    const COLORREF previous = dc->state.bkColour;
    dc->state.bkColour = colour;
    return previous;
}

COLORREF GetBkColor(HDC h) {
    Dc* dc = FindDc(h);
    return dc ? dc->state.bkColour : vok::gdi::kInvalidColour;
}

// An unknown mode returns 0 and leaves the current one in place.
int SetBkMode(HDC h, int mode) {
    Dc* dc = FindDc(h);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

int GetBkMode(HDC h) {
    Dc* dc = FindDc(h);
    return dc ? dc->state.bkMode : 0;
}
