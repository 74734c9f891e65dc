// The module registry, exported entries and procedure instances.
#include "platform/kernel/modules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/kernel/charset.h"
#include "platform/kernel/resource_image.h"
#include "platform/win16_kernel.h"

namespace vok::kernel {
namespace {

// The entries are set before registration and not changed afterwards, so pointers to them and
// handles computed from their positions hold until the module is unregistered.
struct Module {
    HINSTANCE handle;
    std::vector<ResourceEntry> entries;
    DWORD firstResource = 0;                 // HRSRC of entries[0]; the others follow it
    std::map<std::string, FARPROC> exports;  // by upper-cased name
};

// Modules are held by pointer so that they stay in place when the vector grows. Resource numbering
// starts at 1, leaving 0 for no resource. procInstances has one element per live instance, so a
// procedure can appear in it several times.
struct Registry {
    std::vector<std::unique_ptr<Module>> modules;
    WORD lastModule = 0;
    DWORD nextResource = 1;
    std::vector<FARPROC> procInstances;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

Module* ModuleOf(HINSTANCE handle) {
    if (!handle) return nullptr;
    for (auto& m : TheRegistry().modules)
        if (m->handle == handle) return m.get();
    return nullptr;
}

// A handle value no live module has (0 is never given).
HINSTANCE NewModuleHandle() {
    Registry& r = TheRegistry();
    // The search goes on from the last handle given, so the handle of a module just removed is not
    // given out again at once.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        r.lastModule = static_cast<WORD>(r.lastModule + 1);
        if (r.lastModule == 0) continue;
        HINSTANCE candidate(r.lastModule);
        if (ModuleOf(candidate) == nullptr) return candidate;
    }
    return HINSTANCE{};
}

// RegisterExport and GetProcAddress both fold names here, which makes export lookup ignore case,
// accented letters included.
std::string UpperText(const char* text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(UpperChar(static_cast<unsigned char>(c)));
    return out;
}

// The position returned also determines the resource handle; when several entries match, the first
// wins.
int FindIndex(const Module& m, LPCSTR name, LPCSTR type) {
    const ResourceKey t = MakeKey(type), n = MakeKey(name);
    for (std::size_t i = 0; i < m.entries.size(); ++i)
        if (EntryMatches(m.entries[i], t, n)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// A size of 0 registers a module without resources, and image is then not read. The module enters
// the registry last, so a failed check leaves none behind.
HINSTANCE RegisterModule(const std::uint8_t* image, std::size_t size) {
    auto module = std::make_unique<Module>();
    if (size != 0 && !ReadResourceImage(image, size, &module->entries)) return HINSTANCE{};
    Registry& r = TheRegistry();
    // Resource handles are 16-bit and never reused within a run.
    if (r.nextResource + module->entries.size() > 0x10000) return HINSTANCE{};
    module->handle = NewModuleHandle();
    if (!module->handle) return HINSTANCE{};
    // Each module takes a consecutive run of handles: if the first has 3 entries it gets 1 to 3,
    // and the next module starts at 4.
    module->firstResource = r.nextResource;
    r.nextResource += static_cast<DWORD>(module->entries.size());
    // Copied out first because the move below leaves module null.
    const HINSTANCE handle = module->handle;
    r.modules.push_back(std::move(module));
    return handle;
}

bool UnregisterModule(HINSTANCE module) {
    Registry& r = TheRegistry();
    auto it = std::find_if(r.modules.begin(), r.modules.end(),
                           [&](const auto& m) { return module && m->handle == module; });
    if (it == r.modules.end()) return false;
    DropModuleResources(module);
    // Icons must go before the entries they point to. Otherwise a later module's entry could land
    // at the same address, and IconFor would take it for the old icon.
    DropModuleIcons(module);
    r.modules.erase(it);
    return true;
}

bool RegisterExport(HMODULE module, const char* name, FARPROC procedure) {
    Module* m = ModuleOf(module);
    if (m == nullptr || name == nullptr) return false;
    // Registering a name again, in whatever case, replaces the earlier procedure.
    m->exports[UpperText(name)] = procedure;
    return true;
}

// The pointer leads into the module's own entries and is invalid once UnregisterModule erases it.
const ResourceEntry* FindEntry(HINSTANCE module, LPCSTR name, LPCSTR type) {
    const Module* m = ModuleOf(module);
    if (m == nullptr) return nullptr;
    const int index = FindIndex(*m, name, type);
    return index < 0 ? nullptr : &m->entries[index];
}

HRSRC FindEntryHandle(HINSTANCE module, LPCSTR name, LPCSTR type) {
    const Module* m = ModuleOf(module);
    if (m == nullptr) return HRSRC{};
    const int index = FindIndex(*m, name, type);
    // With firstResource 4, index 2 gives handle 6. The cast loses nothing, since RegisterModule
    // keeps handles within 65535.
    return index < 0 ? HRSRC{} : HRSRC(static_cast<WORD>(m->firstResource + index));
}

const ResourceEntry* EntryOf(HINSTANCE module, HRSRC resource) {
    const Module* m = ModuleOf(module);
    // The lower bound is tested before the subtraction, which is unsigned and would wrap to a huge
    // index. A handle from another module falls outside this module's range and gives nullptr.
    if (m == nullptr || !resource || resource.h < m->firstResource) return nullptr;
    const DWORD index = resource.h - m->firstResource;
    return index < m->entries.size() ? &m->entries[index] : nullptr;
}

}  // namespace vok::kernel

// ---------------------------------------------------------------------------------------------
// KERNEL calls

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (vok::faults::ShouldFail("GetProcAddress")) return nullptr;
    const vok::kernel::Module* m = vok::kernel::ModuleOf(module);
    // A numeric name is a number in place of a pointer, so it has to be turned away before
    // UpperText reads it as text.
    if (m == nullptr || name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    auto it = m->exports.find(vok::kernel::UpperText(name));
    return it == m->exports.end() ? nullptr : it->second;
}

// A procedure is callable as it is on this platform, so its instance is the procedure itself;
// the platform still counts instances so that a missing FreeProcInstance shows.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE /*instance*/) {
    if (vok::faults::ShouldFail("MakeProcInstance")) return nullptr;
    if (procedure == nullptr) return nullptr;
    // Every call adds an element, even for the same procedure, so two calls need two
    // FreeProcInstance calls.
    vok::kernel::TheRegistry().procInstances.push_back(procedure);
    vok::accounting::Created(vok::accounting::Kind::ProcInstance);
    return procedure;
}

void FreeProcInstance(FARPROC instance) {
    auto& live = vok::kernel::TheRegistry().procInstances;
    auto it = std::find(live.begin(), live.end(), instance);
    // A null, unknown or already freed instance is ignored and leaves the count unchanged.
    if (instance == nullptr || it == live.end()) return;
    // Erases one element, so other instances of the same procedure stay live.
    live.erase(it);
    vok::accounting::Released(vok::accounting::Kind::ProcInstance);
}
