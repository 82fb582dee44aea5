#include "tests/support/allocationcount.h"

#include <atomic>
#include <cstddef>

// Qt takes its memory from malloc directly and operator new ends there too, so counting the C
// allocator's entry points counts every heap allocation of the program (glibc).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {
std::atomic<uint64_t> allocations{0};

void Counted()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace allocationcount {
uint64_t Count()
{
    return allocations.load(std::memory_order_relaxed);
}
} // namespace allocationcount

extern "C" {

void* malloc(size_t size)
{
    Counted();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Counted();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size)
{
    Counted();
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size)
{
    Counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Counted();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    Counted();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return 12;   // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"
