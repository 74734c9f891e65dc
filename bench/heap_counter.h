// Heap allocations made by the process so far: the benchmark binaries that link
// heap_counter.cpp count every operator new, so a benchmark can report allocations per frame.
#pragma once

namespace bench {

long long HeapAllocations();

}  // namespace bench
