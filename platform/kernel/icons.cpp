// USER's LoadIcon: icon resources of a module, and the platform's stock icons for no instance.
// An icon is read once per module and resource; later calls give the same handle, which lives
// as long as its module.
#include "platform/kernel/icons.h"

#include <map>
#include <utility>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/kernel/dib.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/platform_image.h"
#include "platform/win16_kernel.h"
#include "platform/win16_user.h"

namespace vok::kernel {
namespace {

// The entry's address identifies the icon, so this record has to go before its module's entries
// are freed; UnregisterModule keeps that order.
struct LoadedIcon {
    HINSTANCE module;
    const ResourceEntry* entry = nullptr;
    IconImage image;
};

// last is the handle given most recently, where the search for the next one starts; platform stays
// empty until a stock icon is first asked for.
struct IconTable {
    std::map<WORD, LoadedIcon> icons;
    WORD last = 0;
    HINSTANCE platform;
};

IconTable& TheTable() {
    static IconTable table;
    return table;
}

// Registers the stock image on first use. If that fails the handle stays empty, so the next call
// tries again.
HINSTANCE PlatformModule() {
    IconTable& t = TheTable();
    if (!t.platform) {
        const auto image = PlatformImage();
        t.platform = RegisterModule(image.data(), image.size());
    }
    return t.platform;
}

// Expands the packed rows to one element per pixel, so drawing needs neither the colour table nor
// the resource bytes.
bool ReadIcon(const ResourceEntry& entry, IconImage* out) {
    DibView dib;
    if (!ParseDib(entry.data.data(), entry.data.size(), true, &dib)) return false;
    out->width = dib.width;
    out->height = dib.height;
    out->colour.resize(static_cast<std::size_t>(dib.width) * dib.height);
    out->transparent.resize(out->colour.size());
    for (int y = 0; y < dib.height; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * dib.width + x;
            out->colour[i] = dib.Colour(x, y);
            out->transparent[i] = dib.Transparent(x, y) ? 1 : 0;
        }
    }
    return true;
}

// Finds an earlier load by entry address rather than by name, so a repeated load gives the same
// handle and is counted once.
HICON IconFor(HINSTANCE module, const ResourceEntry& entry) {
    IconTable& t = TheTable();
    for (const auto& [handle, icon] : t.icons)
        if (icon.entry == &entry) return HICON(handle);
    LoadedIcon icon{module, &entry, {}};
    // There are 65535 nonzero handles; refusing a full table here guarantees that the search below
    // ends.
    if (!ReadIcon(entry, &icon.image) || t.icons.size() >= 0xFFFF) return HICON{};
    do {
        // After 65535 the value wraps to 0, which means no icon and is skipped.
        t.last = static_cast<WORD>(t.last + 1);
    } while (t.last == 0 || t.icons.count(t.last) != 0);
    t.icons.emplace(t.last, std::move(icon));
    // The platform's stock icons are not counted, as stock GDI objects are not.
    if (module != t.platform) accounting::Created(accounting::Kind::Icon);
    return HICON(t.last);
}

}  // namespace

// The pointer leads into the map, whose elements stay put when others are added; it holds until
// DropModuleIcons removes the icon.
const IconImage* IconImageOf(HICON icon) {
    auto& icons = TheTable().icons;
    auto it = icons.find(icon.h);
    return it == icons.end() ? nullptr : &it->second.image;
}

void DropModuleIcons(HINSTANCE module) {
    IconTable& t = TheTable();
    for (auto it = t.icons.begin(); it != t.icons.end();) {
        if (it->second.module == module) {
            // Uses the same test as IconFor, so the count falls just for icons that had raised it.
            if (module != t.platform) accounting::Released(accounting::Kind::Icon);
            it = t.icons.erase(it);
        } else {
            ++it;
        }
    }
    // Cleared after the loop, which still compares with it; the next stock icon request then
    // registers the image again.
    if (module == t.platform) t.platform = HINSTANCE{};
}

}  // namespace vok::kernel

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (vok::faults::ShouldFail("LoadIcon")) return HICON{};
    // If the stock module could not be registered, the empty handle goes on to FindEntry, which
    // finds nothing, and the result is an empty icon.
    const HINSTANCE module = instance ? instance : vok::kernel::PlatformModule();
    const vok::kernel::ResourceEntry* entry = vok::kernel::FindEntry(module, name, RT_ICON);
    return entry == nullptr ? HICON{} : vok::kernel::IconFor(module, *entry);
}
