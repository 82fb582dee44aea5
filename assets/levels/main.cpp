// sypano-levels levels <key> <source> <output.qvl>
// sypano-levels scoring <source> <output.qvlb>
//
// Turns a readable level-set or scoring source into the file the game reads. A source the game
// could not play stops the build with a message naming the file, the level and the fault; the
// output is then left as it was.
#include "assets/levels/blocksource.h"
#include "assets/levels/levelsource.h"
#include "assets/levels/scoringsource.h"
#include "assets/levels/sourcevalues.h"

#include "platform/rtl/errors.h"
#include "shared/levelscoring.h"
#include "shared/scrambledtext.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

int Usage()
{
    std::cerr << "usage: sypano-levels levels <key 0-255> <source> <output.qvl>\n"
                 "       sypano-levels scoring <source> <output.qvlb>\n";
    return 2;
}

// Written beside the output and renamed over it, so a failed build leaves no half file.
template <typename Write>
void ReplaceFile(const std::string& output, Write write)
{
    const std::string temporary = output + ".part";
    try {
        write(temporary);
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    std::filesystem::rename(temporary, output);
}

void BuildLevels(const std::string& keyText, const std::string& source, const std::string& output)
{
    const auto key = ParseNumber(keyText, 0, 255);
    if (!key)
        throw SourceError("the scramble key \"" + keyText + "\" must be a number from 0 to 255");
    const auto lines = BuildLevelLines(source, ReadSourceFile(source), static_cast<uint8_t>(*key));
    ReplaceFile(output, [&](const std::string& path) { WriteScrambledText(path, lines, static_cast<uint8_t>(*key)); });
}

void BuildScoring(const std::string& source, const std::string& output)
{
    const TLevelScoring scoring = BuildLevelScoring(source, ReadSourceFile(source));
    ReplaceFile(output, [&](const std::string& path) { WriteLevelScoringFile(path, scoring); });
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "levels")
            BuildLevels(args[1], args[2], args[3]);
        else if (args.size() == 3 && args[0] == "scoring")
            BuildScoring(args[1], args[2]);
        else
            return Usage();
    } catch (const SourceError& e) {
        std::cerr << "sypano-levels: error: " << e.what() << "\n";
        return 1;
    } catch (const rtl::EInOutError& e) {
        std::cerr << "sypano-levels: error: cannot write " << args.back() << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sypano-levels: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
