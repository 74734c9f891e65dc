// Memory that starts as zero pages of the system: a page becomes resident only when something
// writes it, so a large pixel surface costs what is drawn on it, not its size.
#pragma once

#include <cstddef>

namespace vok::os {

// bytes of zeros; nullptr when there is no memory. Freed with FreeZeroPages and the same size.
void* AllocateZeroPages(std::size_t bytes);
void FreeZeroPages(void* memory, std::size_t bytes);

// Asks the C library to map every large block from the system and give it back when freed,
// at a fixed size, instead of raising that size to the largest block freed so far (after which
// frame-sized buffers of a passing moment stay resident in its heap). Called once at start.
void KeepLargeBlocksMapped();

}  // namespace vok::os
