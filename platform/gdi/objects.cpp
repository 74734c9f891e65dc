/*
 * Creates, finds, counts and frees the GDI objects, all of them held in one handle table built on
 * first use. A creator fills an Object and hands it to AddObject, which moves it into a spare
 * item, gives it a handle and reports it to the accounting. HoldObject and DropObject keep the use
 * count that DeleteObject consults before it lets FreeObject take the object out. FreeObject
 * resets the item and returns it to the table's spares, and AddRegionObject relies on that reset
 * because it fills in only the region's own fields.
 */
#include "platform/gdi/objects.h"

#include <cstring>
#include <memory>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/gdi/handles.h"
#include "platform/gdi/surface.h"
#include "platform/win16_gdi.h"

namespace vok::gdi {
namespace {

using vok::accounting::Kind;

// Values below 0x40 are never objects, so small numbers (such as system colour indices)
// passed where a handle belongs are rejected.
constexpr WORD kStockBase = 0x40;
// Stock handles must stay below this value, or a dynamic handle could land on one.
constexpr WORD kFirstDynamic = 0x80;
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

// Stock object n sits at handle kStockBase + n.
HGDIOBJ StockHandle(int which) {
    return HGDIOBJ(static_cast<WORD>(kStockBase + which));
}

struct StockEntry {
    int which;
    ObjectKind kind;
    COLORREF colour;
    bool null;
    int fontId;
};

// A stock number without a row here leaves its slot empty, and GetStockObject answers it with a
// null handle. Columns that do not apply to a kind are filled with zero or false.
constexpr StockEntry kStock[] = {
    {WHITE_BRUSH, ObjectKind::Brush, RGB(255, 255, 255), false, 0},
    {LTGRAY_BRUSH, ObjectKind::Brush, RGB(192, 192, 192), false, 0},
    {GRAY_BRUSH, ObjectKind::Brush, RGB(128, 128, 128), false, 0},
    {DKGRAY_BRUSH, ObjectKind::Brush, RGB(64, 64, 64), false, 0},
    {BLACK_BRUSH, ObjectKind::Brush, RGB(0, 0, 0), false, 0},
    {NULL_BRUSH, ObjectKind::Brush, 0, true, 0},
    {WHITE_PEN, ObjectKind::Pen, RGB(255, 255, 255), false, 0},
    {BLACK_PEN, ObjectKind::Pen, RGB(0, 0, 0), false, 0},
    {NULL_PEN, ObjectKind::Pen, 0, true, 0},
    {OEM_FIXED_FONT, ObjectKind::Font, 0, false, kSystemFont},
    {ANSI_FIXED_FONT, ObjectKind::Font, 0, false, kSystemFont},
    {ANSI_VAR_FONT, ObjectKind::Font, 0, false, kDialogFont},
    {SYSTEM_FONT, ObjectKind::Font, 0, false, kSystemFont},
    {DEVICE_DEFAULT_FONT, ObjectKind::Font, 0, false, kSystemFont},
    {DEFAULT_PALETTE, ObjectKind::Palette, 0, false, 0},
    {SYSTEM_FIXED_FONT, ObjectKind::Font, 0, false, kSystemFont},
};

// The table is never deleted, so handles still resolve while other statics are destroyed at exit.
// Stock objects go in through Place and so bypass Count.
HandleTable<Object>& Table() {
    static HandleTable<Object>* table = [] {
        auto* t = new HandleTable<Object>(kFirstDynamic);
        for (const StockEntry& e : kStock) {
            auto o = std::make_unique<Object>();
            o->kind = e.kind;
            o->stock = true;
            o->colour = e.colour;
            o->null = e.null;
            o->fontId = e.fontId;
            t->Place(StockHandle(e.which).h, std::move(o));
        }
        return t;
    }();
    return *table;
}

// Palettes have no accounting kind; Count_ stands for "not counted" and makes Count return early.
Kind AccountingKind(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Bitmap:
            return Kind::Bitmap;
        case ObjectKind::Brush:
            return Kind::Brush;
        case ObjectKind::Pen:
            return Kind::Pen;
        case ObjectKind::Region:
            return Kind::Region;
        case ObjectKind::Font:
            return Kind::Font;
        case ObjectKind::Palette:
            break;
    }
    return Kind::Count_;
}

// The same flags are tested when an object is made and when it is freed, so stock and dcDefault
// must not change in between, or the two tallies drift apart.
void Count(const Object& o, bool made) {
    if (o.stock || o.dcDefault) return;
    const Kind kind = AccountingKind(o.kind);
    if (kind == Kind::Count_) return;
    if (made) {
        vok::accounting::Created(kind);
    } else {
        vok::accounting::Released(kind);
    }
}

}  // namespace

// A null handle finds nothing, because slot 0 is never filled: stock objects start at kStockBase
// and the rest at kFirstDynamic.
Object* FindObject(HGDIOBJ h) {
    return Table().Find(h.h);
}

Object* FindObject(HGDIOBJ h, ObjectKind kind) {
    Object* o = FindObject(h);
    return o && o->kind == kind ? o : nullptr;
}

namespace {

HGDIOBJ Add(std::unique_ptr<Object> o) {
    // Moving the unique_ptr leaves the object where it is, so ref stays valid once the table owns
    // it. When the table is full the object is destroyed instead and 0 comes back, which is why
    // ref is read only for a non-zero handle.
    const Object& ref = *o;
    const WORD h = Table().Add(std::move(o));
    if (h) Count(ref, true);
    return HGDIOBJ(h);
}

// A freed region's rectangle storage is kept for the next region, unless it grew large.
constexpr std::size_t kKeptRegionRects = 1024;

}  // namespace

// The assignment replaces every field, so nothing left in the spare item shows through.
HGDIOBJ AddObject(Object object) {
    std::unique_ptr<Object> o = Table().Spare();
    *o = std::move(object);
    return Add(std::move(o));
}

HGDIOBJ AddRegionObject(const RECT& rect) {
    std::unique_ptr<Object> o = Table().Spare();
    o->kind = ObjectKind::Region;
    o->region.Assign(rect);
    return Add(std::move(o));
}

void FreeObject(HGDIOBJ h) {
    std::unique_ptr<Object> o = Table().Remove(h.h);
    if (!o) return;
    // Must come before the resets below, since it reads the kind and flags they overwrite.
    Count(*o, false);
    if (o->kind == ObjectKind::Region) {
        // Regions come and go many times a frame. Nothing but their own fields (and the uses,
        // which a region never has) changes from how a fresh object has them, so only those are
        // reset, and the rectangle storage stays for the next one unless it grew large.
        if (o->region.Rects().capacity() > kKeptRegionRects) {
            o->region = Region();
        } else {
            o->region.Clear();
        }
        if (o->pending.capacity() > kKeptRegionRects) {
            o->pending = std::vector<RECT>();
        } else {
            o->pending.clear();
        }
        o->holeKnown = false;
        o->hole = POINT{};
        o->uses = 0;
        o->holder = 0;
        o->kind = Object{}.kind;
        Table().Recycle(std::move(o));
        return;
    }
    // Both lists are taken out before the assignment below, which would discard their storage, and
    // are put back only if they are within the limit.
    Region kept = std::move(o->region);
    std::vector<RECT> pending = std::move(o->pending);
    *o = Object{};  // a bitmap's pixels go now
    if (kept.Rects().capacity() <= kKeptRegionRects) {
        kept.Clear();
        o->region = std::move(kept);
    }
    if (pending.capacity() <= kKeptRegionRects) {
        pending.clear();
        o->pending = std::move(pending);
    }
    Table().Recycle(std::move(o));
}

// Every hold needs one matching DropObject, for saved states as well as current selections. Stock
// objects are counted too. Only bitmaps note which DC has them.
void HoldObject(HGDIOBJ h, HDC dc) {
    Object* o = FindObject(h);
    if (!o) return;
    ++o->uses;
    if (o->kind == ObjectKind::Bitmap) o->holder = dc.h;
}

// A bitmap's holder is cleared only with the last use: going from 2 to 1 keeps it. A surplus drop
// is ignored, so the count cannot go below zero.
void DropObject(HGDIOBJ h) {
    Object* o = FindObject(h);
    if (!o || o->uses == 0) return;
    if (--o->uses == 0) o->holder = 0;
}

HFONT NewFont(int fontId) {
    Object o;
    o.kind = ObjectKind::Font;
    o.fontId = fontId;
    return HFONT(AddObject(std::move(o)));
}

// Gives -1 for a dead handle or an object of another kind.
int FontIdOf(HGDIOBJ font) {
    const Object* o = FindObject(font, ObjectKind::Font);
    return o ? o->fontId : -1;
}

}  // namespace vok::gdi

using vok::gdi::AddObject;
using vok::gdi::FindObject;
using vok::gdi::Object;
using vok::gdi::ObjectKind;

HGDIOBJ GetStockObject(int which) {
    // Checked before the number becomes a handle: 64 would otherwise map to 0x40 + 64 = 0x80, the
    // first dynamic value, and could return somebody's object.
    if (which < 0 || which >= vok::gdi::kStockCount) return HGDIOBJ{};
    const HGDIOBJ h = vok::gdi::StockHandle(which);
    return FindObject(h) ? h : HGDIOBJ{};
}

BOOL DeleteObject(HGDIOBJ object) {
    Object* o = FindObject(object);
    if (!o) return FALSE;
    // Tested ahead of the use count, so deleting a stock object reports success even while it is
    // selected, and leaves it in place.
    if (o->stock) return TRUE;
    if (o->uses > 0) return FALSE;  // selected into a DC (or kept in a saved state)
    if (o->dcDefault) return TRUE;  // belongs to its DC, which frees it
    vok::gdi::FreeObject(object);
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    if (vok::faults::ShouldFail("CreateSolidBrush")) return HBRUSH{};
    Object o;
    o.kind = ObjectKind::Brush;
    o.colour = colour;
    return HBRUSH(AddObject(std::move(o)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (vok::faults::ShouldFail("CreatePen")) return HPEN{};
    // PS_SOLID .. PS_INSIDEFRAME; every visible style is drawn solid and one pixel wide.
    if (style < PS_SOLID || style > 6 || width < 0) return HPEN{};
    Object o;
    o.kind = ObjectKind::Pen;
    o.colour = colour;
    // A null pen is still a valid object with a live handle; PenColour answers false for it, so
    // Rectangle draws no border. The width is checked but not stored.
    o.null = style == PS_NULL;
    return HPEN(AddObject(std::move(o)));
}

// Answers for bitmaps only; any other kind gives 0.
int GetObject(HGDIOBJ object, int size, void* out) {
    const Object* o = FindObject(object);
    if (!o || o->kind != ObjectKind::Bitmap) return 0;
    BITMAP bm;
    bm.bmWidth = o->surface.width;
    bm.bmHeight = o->surface.height;
    bm.bmWidthBytes = o->surface.stride;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<BYTE>(o->surface.bitsPerPixel);
    // Comes before the size test, so a caller may ask for the needed size with a null buffer and a
    // size of 0.
    if (!out) return static_cast<int>(sizeof bm);
    if (size <= 0) return 0;
    // A short buffer gets just the leading bytes of the structure, and the return value tells how
    // many.
    const int n = size < static_cast<int>(sizeof bm) ? size : static_cast<int>(sizeof bm);
    std::memcpy(out, &bm, static_cast<std::size_t>(n));
    return n;
}
