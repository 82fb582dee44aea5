#pragma once
// Counts the heap allocations of the whole program, through a replaced operator new.
#include <cstdint>

namespace allocationcount {
uint64_t Count();
}
