/*
 * Splits a source text into blocks of "key: value" entries for the level and scoring builders.
 * ParseBlocks rejects NUL bytes and drops a leading byte-order mark. It trims each line, skips '#'
 * lines, and starts a new block at the first entry after a blank line. ReadSourceFile turns a read
 * failure into SourceError, so callers catch a single error type.
 */
#include "assets/levels/blocksource.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/textfile.h"

namespace {

std::string Trim(const std::string& text)
{
    // Only spaces and tabs count as blanks, so a line holding nothing else trims to "", which
    // ParseBlocks treats as a block break.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<SourceBlock> ParseBlocks(const std::string& fileName, const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        throw SourceError(fileName + ": the file holds a NUL byte");
    std::vector<SourceBlock> blocks;
    bool inBlock = false;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    const std::string bom = "\xEF\xBB\xBF";
    // A text shorter than the mark just fails the comparison and is split unchanged.
    const auto lines = rtl::SplitLines(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string line = Trim(lines[i]);
        if (line.empty()) {
            inBlock = false;
            continue;
        }
        if (line[0] == '#')
            continue;
        const auto colon = line.find(':');
        // A colon at position 0 means an empty key. The first colon splits key from value, so a
        // value may hold colons: "question: 3:2?" gives key "question".
        if (colon == std::string::npos || colon == 0)
            throw SourceError(fileName + ":" + std::to_string(lineNumber) + ": expected \"key: value\"");
        if (!inBlock) {
            blocks.push_back(SourceBlock{{}, lineNumber});
            inBlock = true;
        }
        blocks.back().entries.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)), lineNumber});
    }
    return blocks;
}

std::string ReadSourceFile(const std::string& path)
{
    try {
        return rtl::LoadFileBytes(path);
    } catch (const rtl::Exception& e) {
        throw SourceError(e.what());
    }
}
