#pragma once
// Scrambled text files: every byte of a line's content is XORed with one key byte, the line
// ends (CR LF) are stored plain.
#include <cstdint>
#include <string>
#include <vector>

// The key of the game's scrambled text files (level sets and skin messages): the build setting
// SYPANO_TEXT_SCRAMBLE_BYTE. The level editor takes its key from the user instead.
inline constexpr uint8_t TextScrambleByte = SYPANO_TEXT_SCRAMBLE_BYTE;

// Every byte of the line XORed with `key` (the same call scrambles and unscrambles).
std::string XorText(std::string line, uint8_t key);

// Reads the whole file, splits it as rtl::SplitLines does (CR LF, CR, LF; a NUL ends the text),
// and XORs every byte of every line with `key`. Raises rtl::EFOpenError.
std::vector<std::string> ReadScrambledText(const std::string& path, uint8_t key);

// The same for bytes already in memory.
std::vector<std::string> UnscrambleText(const std::string& bytes, uint8_t key);

// Each line XORed with `key`, followed by CR LF (the last line too).
std::string ScrambleText(const std::vector<std::string>& lines, uint8_t key);

// Writes ScrambleText to the file (created or emptied). Raises rtl::EInOutError.
void WriteScrambledText(const std::string& path, const std::vector<std::string>& lines, uint8_t key);

// A character that cannot stand in a scrambled line: its stored byte would be NUL, LF or CR.
inline bool IsForbiddenScrambleChar(uint8_t ch, uint8_t key)
{
    const uint8_t stored = ch ^ key;
    return stored == 0 || stored == 10 || stored == 13;
}
