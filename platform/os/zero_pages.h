// Memory that starts as zero pages of the system: a page becomes resident only when something
// writes it, so a large pixel surface costs what is drawn on it, not its size.
#pragma once

#include <cstddef>

namespace vok::os {

// bytes of zeros; nullptr when there is no memory. Freed with FreeZeroPages and the same size.
void* AllocateZeroPages(std::size_t bytes);
void FreeZeroPages(void* memory, std::size_t bytes);

}  // namespace vok::os
