/*
 * XORs the content of each line with one key byte, while the CR LF between lines stays plain.
 * Reading loads the file, splits it into lines on the raw bytes, then unscrambles each line.
 * Writing scrambles the lines, then stores the whole text as one record.
 */
#include "shared/scrambledtext.h"

#include "platform/rtl/recordfile.h"
#include "platform/rtl/textfile.h"

std::string XorText(std::string line, uint8_t key)
{
    // The same key applied twice gives the text back: 'A' (0x41) ^ 0x20 is 0x61, and 0x61 ^ 0x20
    // is 0x41 again.
    for (char& c : line)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return line;
}

std::vector<std::string> UnscrambleText(const std::string& bytes, uint8_t key)
{
    // Lines are split before unscrambling, so a scrambled byte equal to CR, LF or NUL would cut a
    // line short.
    std::vector<std::string> lines = rtl::SplitLines(bytes);
    for (std::string& line : lines)
        line = XorText(std::move(line), key);
    return lines;
}

std::vector<std::string> ReadScrambledText(const std::string& path, uint8_t key)
{
    return UnscrambleText(rtl::LoadFileBytes(path), key);
}

std::string ScrambleText(const std::vector<std::string>& lines, uint8_t key)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += XorText(line, key);
        // Every line ends in CR LF, the last one too: {"ab", "c"} gives six bytes of content plus
        // four bytes of line ends.
        bytes += "\r\n";
    }
    return bytes;
}

void WriteScrambledText(const std::string& path, const std::vector<std::string>& lines, uint8_t key)
{
    const std::string bytes = ScrambleText(lines, key);
    // The whole text as one record: created or emptied, written, closed, each step checked.
    rtl::RecordFile file(path, bytes.size());
    file.Rewrite();
    file.Write(bytes.data());
    file.Close();
}
