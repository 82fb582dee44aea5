#pragma once
// The game's random generator: one 32-bit seed; each draw makes it seed * 134775813 + 1
// (mod 2^32).
#include <cstdint>
#include <functional>

namespace rtl {

extern uint32_t RandSeed;

// Reseeds: RandSeed becomes the low 32 bits of the high-resolution counter (or of the
// millisecond tick count where there is none). Tests may replace the source with SetReseedSource.
void Randomize();

// One draw below k (k >= 1): steps the seed, then returns the upper 32 bits of k * seed.
uint32_t Random(uint32_t k);

// Tests: make Randomize() take its seed from `source`; an empty function restores the counter.
void SetReseedSource(std::function<uint32_t()> source);

} // namespace rtl
