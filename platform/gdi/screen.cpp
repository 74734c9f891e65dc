// The one screen surface and the record of what drawing changed on it. The record is a region,
// so repeated drawing over the same pixels costs nothing extra and the host gets few rectangles.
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

void InitScreen(int width, int height) {
    Surface& s = Screen();
    if (!MakeSurface(&s, width, height, 32)) s = Surface{0, 0, 32, 0, {}};
    Damage() = Region(SurfaceBounds(s));
    reads = 0;
}

unsigned long ScreenReads() {
    return reads;
}

void NoteScreenRead() {
    ++reads;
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
