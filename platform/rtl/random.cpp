#include "platform/rtl/random.h"

#include "platform/rtl/clock.h"

#include <time.h>
#include <utility>

namespace rtl {

uint32_t RandSeed = 0;

namespace {

std::function<uint32_t()>& ReseedSource()
{
    static std::function<uint32_t()> source;
    return source;
}

// The high-resolution counter: the monotonic clock in nanoseconds, of which the seed keeps
// the low 32 bits.
uint32_t HighResolutionCounter()
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return GetTickCount();
    const uint64_t ns = static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    return static_cast<uint32_t>(ns);
}

} // namespace

void Randomize()
{
    RandSeed = ReseedSource() ? ReseedSource()() : HighResolutionCounter();
}

uint32_t Random(uint32_t k)
{
    RandSeed = static_cast<uint32_t>(RandSeed * 134775813u + 1u);
    return static_cast<uint32_t>((static_cast<uint64_t>(k) * RandSeed) >> 32);
}

void SetReseedSource(std::function<uint32_t()> source)
{
    ReseedSource() = std::move(source);
}

} // namespace rtl
