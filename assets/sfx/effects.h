#pragma once
// The game's eleven sound effects, in the order the game plays them by number.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

struct Effect {
    std::string Name;
    int MaxPlayingCount = 0;
    std::vector<int16_t> Samples;     // mono, kSampleRate
};

std::vector<Effect> GameEffects();

} // namespace sfx
