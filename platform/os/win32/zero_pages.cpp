// Large blocks are reserved and committed straight from the system, whose new pages are zero
// and take no memory until written.
#include "platform/os/zero_pages.h"

#include <windows.h>

#include <cstdlib>

namespace vok::os {
namespace {

constexpr std::size_t kMapped = 256 * 1024;

}  // namespace

void* AllocateZeroPages(std::size_t bytes) {
    if (bytes < kMapped) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void KeepLargeBlocksMapped() {}  // the system's allocator decides

void FreeZeroPages(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < kMapped) {
        std::free(memory);
    } else {
        VirtualFree(memory, 0, MEM_RELEASE);
    }
}

}  // namespace vok::os
