#pragma once
// Samples as a RIFF WAVE file: a "fmt " chunk (PCM) and a "data" chunk.
#include <cstdint>
#include <vector>

namespace collwriter {

std::vector<uint8_t> PcmWave16Mono(const std::vector<int16_t>& samples, uint32_t samplesPerSec);

} // namespace collwriter
