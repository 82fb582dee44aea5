#pragma once
// Picture-collection and wave-collection files: a resource header, then a component stream
// holding one holder object whose property `List` is the collection of items.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace collwriter {

struct PictureItemDescription {
    std::string Name;
    int PatternWidth = 0;
    int PatternHeight = 0;
    int SkipWidth = 0;
    int SkipHeight = 0;
    bool SystemMemory = false;
    bool Transparent = true;
    uint32_t TransparentColor = 0;           // $00BBGGRR
    std::vector<uint8_t> PictureData;        // class name + that class's data; empty: none
};

struct WaveItemDescription {
    std::string Name;
    bool Looped = false;
    int MaxPlayingCount = 0;
    std::vector<uint8_t> Wave;               // a RIFF WAVE file
};

// $FF, type 10, the name in upper case (at most 63 characters) with its zero byte, the memory
// flags $1030 and the size of the stream, then the stream itself.
std::vector<uint8_t> WithResourceHeader(std::string_view name, const std::vector<uint8_t>& stream);

std::vector<uint8_t> PictureCollectionFile(std::string_view resourceName,
                                           const std::vector<PictureItemDescription>& items);
std::vector<uint8_t> WaveCollectionFile(std::string_view resourceName,
                                        const std::vector<WaveItemDescription>& items);

// Writes the bytes to a file, creating its folder; raises std::runtime_error on failure.
void SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace collwriter
