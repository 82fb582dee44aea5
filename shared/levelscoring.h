#pragma once
// The scoring record of a level set: the 18 bytes of a scoring file (.qvlb), little-endian.
#include <array>
#include <cstdint>
#include <string>

struct TLevelScoring {
    int8_t PointsPerBlock = 1;   // offset 0
    uint8_t PointsBtoB = 10;     // 1
    uint8_t PointsAtoB = 20;     // 2
    uint8_t PointsBtoA = 30;     // 3
    uint8_t PointsB1 = 10;       // 4
    uint8_t PointsB2 = 20;       // 5
    uint8_t PointsB3 = 30;       // 6
    int8_t PointsBA = -10;       // 7
    int16_t PointsLevel = -50;   // 8..9
    int8_t PointsRocket = -10;   // 10
    uint8_t Padding = 0;         // 11: kept as read, never interpreted
    uint16_t PointsGold = 200;   // 12..13
    uint16_t PointsSilver = 100; // 14..15
    uint16_t PointsBronze = 50;  // 16..17
};

inline constexpr std::size_t LevelScoringSize = 18;

// A default-constructed TLevelScoring holds the built-in defaults.
std::array<uint8_t, LevelScoringSize> EncodeLevelScoring(const TLevelScoring& s);
TLevelScoring DecodeLevelScoring(const std::array<uint8_t, LevelScoringSize>& bytes);

// Opens the file as a record file for reading and writing, reads one record and closes it.
// Raises rtl::EInOutError ("Read beyond end of file", "File access denied", ...).
TLevelScoring ReadLevelScoringFile(const std::string& path);

// What a game reads, which only reads it: as above, but a file that cannot be opened for
// writing (write-protected, or in a read-only folder) is opened for reading alone.
TLevelScoring ReadLevelScoringFileToPlay(const std::string& path);

// Creates or empties the file and writes one record. Raises rtl::EInOutError.
void WriteLevelScoringFile(const std::string& path, const TLevelScoring& s);
