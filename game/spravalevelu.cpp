#include "game/spravalevelu.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/gamecalls.h"
#include "game/misc.h"
#include "platform/rtl/cp1250.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtoint.h"
#include "shared/scrambledtext.h"

namespace spravalevelu {

TLevel Levels[MaxLevels + 1];
uint8_t LevelCount = 0;
std::string LevelSetName;

namespace {

constexpr std::size_t LinesPerLevel = 9;
constexpr std::size_t MaxLevelLines = LinesPerLevel * MaxLevels + LinesPerLevel - 2;   // 907

std::string LevelSetBase()
{
    return misc::ProgramDir + "data/levels/" + LevelSetName;
}

void ShowMissingLevelSet()
{
    boxes::ShowMessage("Nebyl nalezen požadovaný soubor s levely, zkuste vybrat jiný\r"
                       "Pokud se tato chyba vyskytla při spouštění, zkontrolujte instalaci.",
                       "Chyba", boxes::TBoxIcon::Error);
}

void ShowWrongFormat()
{
    boxes::ShowMessage("Soubor s levely má nesprávný formát. Uvidíme, jestli půjde hrát...", "Chyba",
                       boxes::TBoxIcon::Warning);
}

// A file of more than 907 lines holds more levels than the game keeps: the first 100 load,
// and the file is reported as wrongly formed.
uint8_t CountLevels(std::size_t lineCount, bool& wellFormed)
{
    wellFormed = (lineCount + 1) % LinesPerLevel == 0 && lineCount <= MaxLevelLines;
    const std::size_t levels = (lineCount + 1) / LinesPerLevel;
    return static_cast<uint8_t>(std::min<std::size_t>(levels, MaxLevels));
}

// Fills the record field by field, so a line that does not convert leaves the fields before
// it filled when the error ends the load.
void FillLevel(TLevel& level, const std::vector<std::string>& lines, int L,
               const TLevelScoring& scoring)
{
    const std::size_t first = LinesPerLevel * static_cast<std::size_t>(L - 1);
    level.LevelWord = lines[first];
    level.Question = lines[first + 1];
    level.Answer1 = lines[first + 2];
    level.Answer2 = lines[first + 3];
    level.Answer3 = lines[first + 4];
    level.Answer4 = lines[first + 5];
    const std::string& answerLine = lines[first + 6];
    level.CorrectAnswer = static_cast<uint8_t>(rtl::StrToInt(answerLine.substr(0, 1)));
    const std::string pointsText = answerLine.size() > 1 ? answerLine.substr(1, 3) : std::string();
    level.AnswerPoints = static_cast<uint16_t>(rtl::StrToInt(pointsText));
    level.Blocks = static_cast<uint16_t>(rtl::StrToInt(lines[first + 7]));
    level.FallInterval = FallIntervalOf(L, LevelCount);
    ApplyScoring(level, scoring, L);
}

// The second sentence tells whether the scoring file exists now, when the summary is shown.
std::string SummaryText(const std::string& scoringPath)
{
    const std::string name = rtl::Cp1250ToUtf8(LevelSetName);
    std::string text = "Ze souboru \"" + name + ".qvl\" bylo v pořádku načteno " + std::to_string(LevelCount) +
                       " úrovní.\r";
    if (rtl::FileExists(scoringPath))
        text += "Dále byla ze souboru \"" + name + ".qvlb\" načtena pravidla bodování.";
    else
        text += "Pravidla bodování zůstávají standardní.";
    return text;
}

} // namespace

void ApplyScoring(TLevel& level, const TLevelScoring& scoring, int L)
{
    level.PointsPerBlock = scoring.PointsPerBlock;
    level.PointsBtoB = scoring.PointsBtoB;
    level.PointsAtoB = scoring.PointsAtoB;
    level.PointsBtoA = scoring.PointsBtoA;
    level.PointsB1 = scoring.PointsB1;
    level.PointsB2 = scoring.PointsB2;
    level.PointsB3 = scoring.PointsB3;
    level.PointsBA = scoring.PointsBA;
    level.PointsRocket = scoring.PointsRocket;
    level.PointsGold = scoring.PointsGold;
    level.PointsSilver = scoring.PointsSilver;
    level.PointsBronze = scoring.PointsBronze;
    if (scoring.PointsLevel >= 0)
        level.LevelBonus = static_cast<uint16_t>(scoring.PointsLevel);
    else   // the low 16 bits of the product
        level.LevelBonus = static_cast<uint16_t>(std::abs(scoring.PointsLevel) * L);
}

uint16_t FallIntervalOf(int L, int count)
{
    return static_cast<uint16_t>(500 - (450 / std::max(count, 1)) * L);
}

void LoadLevelSet(bool ShowInfo)
{
    const std::string setPath = LevelSetBase() + ".qvl";
    const std::string scoringPath = LevelSetBase() + ".qvlb";

    // 1. No set file: say so, and change nothing.
    if (!rtl::FileExists(setPath)) {
        ShowMissingLevelSet();
        return;
    }
    // 2. The scoring record, or the built-in defaults.
    const bool hasScoring = rtl::FileExists(scoringPath);
    const TLevelScoring scoring = hasScoring ? ReadLevelScoringFileToPlay(scoringPath) : TLevelScoring{};
    // 3. The lines of the set.
    const std::vector<std::string> lines = ReadScrambledText(setPath, TextScrambleByte);

    // 4. The count, with the warning when the lines do not make whole levels.
    bool wellFormed = true;
    LevelCount = CountLevels(lines.size(), wellFormed);
    if (!wellFormed)
        ShowWrongFormat();

    // 5. The records.
    for (int L = 1; L <= LevelCount; ++L)
        FillLevel(Levels[L], lines, L, scoring);

    // 6. The summary.
    if (ShowInfo)
        boxes::ShowMessage(SummaryText(scoringPath), "Informace", boxes::TBoxIcon::Information);
}

} // namespace spravalevelu
