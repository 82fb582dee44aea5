#pragma once
// A recording stand-in for the windows that the rules call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/gamecalls.h"

namespace calls {

struct Drawn {
    uint8_t kind;
    int column;
    int row;
};

struct Record {
    std::vector<std::string> log;      // "timer on", "timer off", "otevri <mode>", "EndGame"
    std::vector<TEndLevelMode> modes;
    std::vector<int> waves;
    std::vector<Drawn> draws;
    bool timerEnabled = false;
    int endGames = 0;
    bool soundEffectsChecked = true;
    int32_t topScore = 0;
    std::function<void(TEndLevelMode)> onOtevri;   // what the window does before it closes
    std::vector<std::string> player;   // the media-player calls by name: "SetMediaPlayerFileName <name>", "OpenMediaPlayer", "PlayMediaPlayer"
};

extern Record record;

void Reset();

} // namespace calls
