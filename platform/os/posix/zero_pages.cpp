// Large blocks are mapped straight from the system: calloc's own large blocks are too, but the
// C library raises that threshold after freeing one, and then clears a block from its heap by
// writing every page.
#include "platform/os/zero_pages.h"

#include <sys/mman.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vok::os {
namespace {

constexpr std::size_t kMapped = 256 * 1024;

}  // namespace

void* AllocateZeroPages(std::size_t bytes) {
    if (bytes < kMapped) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapped));
#endif
}

void FreeZeroPages(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < kMapped) {
        std::free(memory);
    } else {
        munmap(memory, bytes);
    }
}

}  // namespace vok::os
