// The one screen surface and the record of what drawing changed on it. The record is a region,
// so repeated drawing over the same pixels costs nothing extra and the host gets few rectangles.
#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/gdi_internal.h"

namespace vok::gdi {
namespace {

Region& Damage() {
    static auto* damage = new Region;
    return *damage;
}

unsigned long reads = 0;

}  // namespace

Surface& Screen() {
    static auto* screen = new Surface{0, 0, 32, 0, {}};
    return *screen;
}

bool screenBeingRead = false;

void InitScreen(int width, int height, host::Host* host) {
    Surface& s = Screen();
    screenBeingRead = false;
    host::ScreenStorage lent;
    if (host != nullptr && SurfaceBytes(width, height, 32) > 0 && host->ScreenPixels(&lent) &&
        lent.pixels != nullptr && lent.stride >= width) {
        // Cleared as our own storage would be: the host's may hold anything.
        s = Surface{width, height, 32, lent.stride * 4, {}};
        s.bits.Lend(reinterpret_cast<std::uint8_t*>(lent.pixels),
                    static_cast<std::size_t>(s.stride) * static_cast<std::size_t>(height));
        std::fill(s.bits.begin(), s.bits.end(), std::uint8_t{0});
    } else if (!MakeSurface(&s, width, height, 32)) {
        s = Surface{0, 0, 32, 0, {}};
    }
    Damage() = Region(SurfaceBounds(s));
    reads = 0;
}

unsigned long ScreenReads() {
    return reads;
}

void NoteScreenRead() {
    ++reads;
}

void ReleaseScreen() {
    screenBeingRead = false;
    if (Screen().bits.lent()) Screen() = Surface{0, 0, 32, 0, {}};
}

void WaitForScreen() {
    screenBeingRead = false;
    if (host::Host* h = host::CurrentHost()) h->ScreenWillChange();
}

void ScreenPresented() {
    screenBeingRead = Screen().bits.lent();
}

std::vector<RECT> TakeScreenDamage() {
    std::vector<RECT> rects;
    TakeScreenDamage(&rects);
    return rects;
}

void TakeScreenDamage(std::vector<RECT>* into) {
    into->assign(Damage().Rects().begin(), Damage().Rects().end());
    Damage().Clear();  // keeps its storage for the next frame
}

void AddScreenDamage(const RECT& rect) {
    Damage().UnionWith(IntersectRects(rect, SurfaceBounds(Screen())));
}

void AddScreenDamage(const Region& region) {
    Damage().UnionWith(region);
}

}  // namespace vok::gdi
