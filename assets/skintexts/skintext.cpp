// Builds a skin text file: UTF-8 source lines become Windows-1250 lines scrambled with the
// game's key. A character that the code page lacks, one that the key would turn into a line end
// or NUL, or a colour escape that the LED strip would not show readably (ledcontrast.h) stops
// the build with its line number.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "assets/skintexts/ledcontrast.h"
#include "platform/rtl/cp1250.h"
#include "platform/rtl/strtoint.h"
#include "platform/rtl/textfile.h"
#include "shared/scrambledtext.h"

namespace {

struct SourceError {
    std::string text;
};

std::string WithoutBom(const std::string& bytes)
{
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return bytes.substr(3);
    return bytes;
}

std::string ConvertLine(const std::string& utf8, size_t lineNo, uint8_t key)
{
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    if (!rtl::IsCp1250Representable(utf8))
        throw SourceError{where + "a character outside Windows-1250"};
    const std::string bytes = rtl::Utf8ToCp1250(utf8);
    for (const char ch : bytes)
        if (IsForbiddenScrambleChar(static_cast<uint8_t>(ch), key))
            throw SourceError{where + "a character the scramble key turns into CR, LF or NUL"};
    const std::string unreadable = skintext::UnreadableEscape(bytes);
    if (!unreadable.empty())
        throw SourceError{where + unreadable};
    return bytes;
}

std::vector<std::string> ConvertSource(const std::string& path, uint8_t key)
{
    const std::string bytes = WithoutBom(rtl::LoadFileBytes(path));
    if (bytes.find('\0') != std::string::npos)
        throw SourceError{"a NUL byte in the source"};
    const std::vector<std::string> lines = rtl::SplitLines(bytes);
    if (lines.empty())
        throw SourceError{"no message in the source"};
    std::vector<std::string> converted;
    for (size_t i = 0; i < lines.size(); ++i)
        converted.push_back(ConvertLine(lines[i], i + 1, key));
    return converted;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: sypano-skintexts <key 0..255> <source.txt> <target.qvt>\n");
        return 2;
    }
    try {
        const int32_t key = rtl::StrToInt(argv[1]);
        if (key < 0 || key > 255)
            throw SourceError{"the key must be 0..255"};
        const auto lines = ConvertSource(argv[2], static_cast<uint8_t>(key));
        WriteScrambledText(argv[3], lines, static_cast<uint8_t>(key));
    } catch (const SourceError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[2], e.text.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
