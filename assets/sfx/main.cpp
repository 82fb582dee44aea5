// Synthesises the game's sound effects and writes the wave collection:
//   sypano-sfx --out <data folder>
#include "assets/sfx/effects.h"
#include "assets/sfx/synth.h"

#include "assets/collwriter/collection.h"
#include "assets/collwriter/wavefile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: sypano-sfx --out <data folder>\n");
        return 2;
    }
    try {
        // Each effect becomes one unlooped item that keeps its name and its cap on copies playing
        // at once. Its samples are wrapped as 16-bit mono PCM at kSampleRate, and the items keep
        // the order of GameEffects.
        std::vector<collwriter::WaveItemDescription> items;
        for (const auto& effect : sfx::GameEffects())
            items.push_back({.Name = effect.Name,
                             .Looped = false,
                             .MaxPlayingCount = effect.MaxPlayingCount,
                             .Wave = collwriter::PcmWave16Mono(effect.Samples, sfx::kSampleRate)});
        // The collection goes to <data folder>/sounds/sfx.qvs; an exception from building or
        // saving is printed and ends the run with status 1.
        collwriter::SaveBytes(std::string(argv[2]) + "/sounds/sfx.qvs",
                              collwriter::WaveCollectionFile("DXWAVELIST", items));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sypano-sfx: %s\n", e.what());
        return 1;
    }
}
