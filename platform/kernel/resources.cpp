// Finding, loading and locking resources, and LoadString.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/kernel/modules.h"
#include "platform/win16_kernel.h"

namespace vok::kernel {
namespace {

// One LoadResource: each call gives its own handle, so every load is counted and freed alone.
struct Loaded {
    HINSTANCE module;
    // Borrowed from the module, so this row must go before the entry does.
    ResourceEntry* entry = nullptr;
    int locks = 0;
};

struct LoadedTable {
    std::map<WORD, Loaded> live;
    WORD last = 0;
};

LoadedTable& TheTable() {
    static LoadedTable table;
    return table;
}

Loaded* LoadedOf(HGLOBAL handle) {
    auto& live = TheTable().live;
    auto it = live.find(handle.h);
    return it == live.end() ? nullptr : &it->second;
}

HGLOBAL NewHandle() {
    LoadedTable& t = TheTable();
    if (t.live.size() >= 0xFFFF) return HGLOBAL{};
    // At least one nonzero 16-bit value is free after the size check above, so the loop ends.
    // After 65535 the counter wraps to 0, which is skipped because it means no handle, and goes on
    // at 1.
    do {
        t.last = static_cast<WORD>(t.last + 1);
    } while (t.last == 0 || t.live.count(t.last) != 0);
    return HGLOBAL(t.last);
}

}  // namespace

void DropModuleResources(HINSTANCE module) {
    auto& live = TheTable().live;
    for (auto it = live.begin(); it != live.end();) {
        if (it->second.module == module) {
            accounting::Released(accounting::Kind::Resource);
            // Erasing gives the next position, as the erased iterator may not be advanced.
            it = live.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vok::kernel

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
    if (vok::faults::ShouldFail("FindResource")) return HRSRC{};
    return vok::kernel::FindEntryHandle(module, name, type);
}

HGLOBAL LoadResource(HINSTANCE module, HRSRC resource) {
    if (vok::faults::ShouldFail("LoadResource")) return HGLOBAL{};
    const vok::kernel::ResourceEntry* entry = vok::kernel::EntryOf(module, resource);
    if (entry == nullptr) return HGLOBAL{};
    // Nothing is recorded until the row is stored below, so failing here leaves no handle or count
    // to undo.
    const HGLOBAL handle = vok::kernel::NewHandle();
    if (!handle) return HGLOBAL{};
    // The module owns the bytes; a loaded resource is a view of them that the program may lock
    // and, as on the platform, write to.
    vok::kernel::TheTable().live[handle.h] = {module,
                                              const_cast<vok::kernel::ResourceEntry*>(entry), 0};
    vok::accounting::Created(vok::accounting::Kind::Resource);
    return handle;
}

void* LockResource(HGLOBAL resource) {
    if (vok::faults::ShouldFail("LockResource")) return nullptr;
    vok::kernel::Loaded* loaded = vok::kernel::LoadedOf(resource);
    // An empty resource gives nullptr without counting a lock, so no unlock is due for it.
    if (loaded == nullptr || loaded->entry->data.empty()) return nullptr;
    ++loaded->locks;
    return loaded->entry->data.data();
}

BOOL UnlockResource(HGLOBAL resource) {
    vok::kernel::Loaded* loaded = vok::kernel::LoadedOf(resource);
    if (loaded == nullptr || loaded->locks == 0) return FALSE;
    --loaded->locks;
    // TRUE means locks remain: after two locks the first unlock gives TRUE and the second FALSE.
    // FALSE also answers an unknown or unlocked handle.
    return loaded->locks > 0 ? TRUE : FALSE;
}

BOOL FreeResource(HGLOBAL resource) {
    auto& live = vok::kernel::TheTable().live;
    auto it = live.find(resource.h);
    // The result is inverted: TRUE reports that nothing was freed, FALSE that the handle is gone.
    // The lock count plays no part.
    if (!resource || it == live.end()) return TRUE;
    live.erase(it);
    vok::accounting::Released(vok::accounting::Kind::Resource);
    return FALSE;
}

DWORD SizeofResource(HINSTANCE module, HRSRC resource) {
    const vok::kernel::ResourceEntry* entry = vok::kernel::EntryOf(module, resource);
    // An unknown handle and an empty resource both give 0.
    return entry == nullptr ? 0 : static_cast<DWORD>(entry->data.size());
}

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // Set before anything can fail, so a missing string or an injected fault leaves an empty text.
    buffer[0] = 0;
    if (vok::faults::ShouldFail("LoadString")) return 0;
    const vok::kernel::ResourceEntry* entry =
        vok::kernel::FindEntry(module, MAKEINTRESOURCE(id), RT_STRING);
    if (entry == nullptr) return 0;
    // One byte is kept for the zero, which the stored string lacks. A 10-byte string with size 5
    // copies 4 bytes, puts the zero at index 4 and returns 4.
    const std::size_t count = std::min(entry->data.size(), static_cast<std::size_t>(size - 1));
    if (count != 0) std::memcpy(buffer, entry->data.data(), count);
    buffer[count] = 0;
    return static_cast<int>(count);
}
