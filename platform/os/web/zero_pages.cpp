// The page's memory only grows: calloc is all there is.
#include "platform/os/zero_pages.h"

#include <cstdlib>

namespace vok::os {

void* AllocateZeroPages(std::size_t bytes) {
    return std::calloc(bytes == 0 ? 1 : bytes, 1);
}

void KeepLargeBlocksMapped() {}  // the system's allocator decides

void FreeZeroPages(void* memory, std::size_t /*bytes*/) {
    std::free(memory);
}

}  // namespace vok::os
