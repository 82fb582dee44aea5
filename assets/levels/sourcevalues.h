#pragma once
// Reading the values of a source block: numbers in a range, texts for the game's files.
#include "assets/levels/blocksource.h"

#include <cstdint>
#include <optional>
#include <string>

// Where an error is: "file:line: level N: " or "file:line: ".
struct SourcePlace {
    std::string fileName;
    int line = 0;
    int level = 0;       // 0: not within a level
    std::string Prefix() const;
};

[[noreturn]] void RaiseSourceError(const SourcePlace& place, const std::string& what);

// A whole decimal number from `low` to `high`, with an optional minus sign.
std::optional<int32_t> ParseNumber(const std::string& text, int32_t low, int32_t high);

// The UTF-8 value as Windows-1250 bytes whose every byte the key can scramble.
std::string ToGameText(const SourcePlace& place, const std::string& what, const std::string& utf8, uint8_t key);
