#pragma once
// The level records of the loaded level set, and the loader of level-set files.
#include <cstdint>
#include <string>

#include "shared/levelscoring.h"

struct TLevel {
    uint16_t Blocks = 0;
    uint16_t FallInterval = 0;     // milliseconds
    std::string LevelWord;         // Windows-1250 bytes, as every text below
    std::string Question;
    std::string Answer1;
    std::string Answer2;
    std::string Answer3;
    std::string Answer4;
    uint8_t CorrectAnswer = 0;
    uint16_t AnswerPoints = 0;
    uint16_t LevelBonus = 0;
    int8_t PointsPerBlock = 0;
    uint8_t PointsBtoB = 0;
    uint8_t PointsAtoB = 0;
    uint8_t PointsBtoA = 0;
    uint8_t PointsB1 = 0;
    uint8_t PointsB2 = 0;
    uint8_t PointsB3 = 0;
    int8_t PointsBA = 0;
    int8_t PointsRocket = 0;
    uint16_t PointsGold = 0;
    uint16_t PointsSilver = 0;
    uint16_t PointsBronze = 0;
};

namespace spravalevelu {

inline constexpr int MaxLevels = 100;

// Levels[1] .. Levels[100]; Levels[0] is never filled and stays empty.
extern TLevel Levels[MaxLevels + 1];
extern uint8_t LevelCount;
extern std::string LevelSetName;

// The scoring record applied to level L (1-based) of a set: the twelve copied values and
// LevelBonus. FallInterval of level L of a set of `count` levels.
void ApplyScoring(TLevel& level, const TLevelScoring& scoring, int L);
uint16_t FallIntervalOf(int L, int count);

// Loads ProgramDir + "data/levels/" + LevelSetName + ".qvl" and its ".qvlb".
void LoadLevelSet(bool ShowInfo);

} // namespace spravalevelu
