/*
 * Builds a 16-bit mono PCM WAVE file in memory: the RIFF header, a 16-byte "fmt " chunk, then a
 * "data" chunk holding each sample as two little-endian bytes.
 */
#include "assets/collwriter/wavefile.h"

#include "assets/collwriter/componentstream.h"

#include <string_view>

namespace collwriter {

namespace {

void AppendTag(std::vector<uint8_t>& out, std::string_view tag)
{
    for (char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}

} // namespace

std::vector<uint8_t> PcmWave16Mono(const std::vector<int16_t>& samples, uint32_t samplesPerSec)
{
    constexpr uint16_t kChannels = 1;
    constexpr uint16_t kBits = 16;
    constexpr uint16_t kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * kBlockAlign;

    std::vector<uint8_t> out;
    AppendTag(out, "RIFF");
    // The RIFF size counts everything after this field: "WAVE", the 8 + 16 bytes of the fmt chunk,
    // and the 8 + dataSize bytes of the data chunk. For 100 samples, dataSize is 200, this field
    // is 236 and the whole file is 244 bytes.
    AppendLe32(out, 4 + (8 + 16) + (8 + dataSize));
    AppendTag(out, "WAVE");

    AppendTag(out, "fmt ");
    AppendLe32(out, 16);
    AppendLe16(out, 1);                                  // PCM
    AppendLe16(out, kChannels);
    AppendLe32(out, samplesPerSec);
    // Bytes per second: each sample frame takes 2 bytes.
    AppendLe32(out, samplesPerSec * kBlockAlign);
    AppendLe16(out, kBlockAlign);
    AppendLe16(out, kBits);

    AppendTag(out, "data");
    AppendLe32(out, dataSize);
    for (int16_t s : samples)
        AppendLe16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace collwriter
