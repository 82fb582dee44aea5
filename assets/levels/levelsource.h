#pragma once
// A level set's source: one block per level with the keys
//   word: the word to build, capital A-Z and spaces, 1 to 12 characters
//   question: the quiz question
//   answer: an offered answer; two to four of these lines, in their order
//   right: the number of the right answer among those offered
//   points: the right answer's points, 0 to 999
//   blocks: the level's block count, 1 to 65535
#include <cstdint>
#include <string>
#include <vector>

// The unscrambled lines of the level-set file, in Windows-1250: nine per level, the last level
// without its separator. Raises SourceError for a source the game could not play.
std::vector<std::string> BuildLevelLines(const std::string& fileName, const std::string& text, uint8_t key);
