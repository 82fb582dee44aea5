#pragma once
// The readable source form of the shipped data: blocks of "key: value" lines, separated by
// blank lines; a line starting with '#' is a comment. Values are UTF-8 text with the blanks at
// both ends removed.
#include <stdexcept>
#include <string>
#include <vector>

struct SourceEntry {
    std::string key;
    std::string value;
    int line = 0;          // line number in the source file, from 1
};

struct SourceBlock {
    std::vector<SourceEntry> entries;
    int line = 0;          // line of the block's first entry
};

// A source that cannot become a file the game can use; what() names the file, the line or
// level, and what is wrong.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<SourceBlock> ParseBlocks(const std::string& fileName, const std::string& text);

// The source file's bytes; raises SourceError when it cannot be read.
std::string ReadSourceFile(const std::string& path);
