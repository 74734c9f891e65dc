// Inside the platform: the registered modules and their resources, for the KERNEL calls and for
// USER's LoadBitmap and LoadIcon. These look-ups never inject faults; only the public calls do.
#pragma once

#include "platform/module.h"

namespace vok::kernel {

// The resource named name of the given type in module, or nullptr.
const ResourceEntry* FindEntry(HINSTANCE module, LPCSTR name, LPCSTR type);
// The handle FindResource gives for that resource, HRSRC{} when there is none.
HRSRC FindEntryHandle(HINSTANCE module, LPCSTR name, LPCSTR type);
// The resource behind a handle of module's, or nullptr.
const ResourceEntry* EntryOf(HINSTANCE module, HRSRC resource);

// Called when a module is unregistered, so that what was made from it goes too.
void DropModuleResources(HINSTANCE module);
void DropModuleIcons(HINSTANCE module);

}  // namespace vok::kernel
