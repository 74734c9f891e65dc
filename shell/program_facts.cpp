// What the program file tells its loader and launcher besides its entry.
#include "resources/resource_ids.h"
#include "shell/entry.h"

const char ModuleDescription[] = "SCRNSAVE : Vok";
const UINT SectionNameString = IDS_SECTION_NAME;
const UINT ProtectionKeyString = IDS_PROTECTION_KEY;
