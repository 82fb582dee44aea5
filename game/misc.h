#pragma once
// The game's state and its rules: the block generator, the fall step, landings and the
// level outcome. No window type is seen here; the rules reach the windows through gamecalls.h.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"

struct TLevel;

namespace misc {

inline constexpr int BoardColumns = 12;
inline constexpr int BoardRows = 18;
inline constexpr int BinSlots = 9;

enum TBlockKind : uint8_t {
    bkExtraLife = 27,
    bkBomb1,
    bkBomb2,
    bkBomb3,
    bkColumnBomb,
    bkSlowDown,
    bkRowEaterLeft,
    bkRowEaterRight,
    bkSilver,
    bkGold,
    bkBronze,
    bkBinClearer,   // 38
};

struct TFallingBlock {
    uint8_t Kind = 0;
    int8_t Column = 0;
    uint8_t Row = 0;
};

// Board[column][row], stored column by column; row 0 at the top.
extern uint8_t Board[BoardColumns][BoardRows];
extern uint8_t LeftBin[BinSlots];
extern uint8_t RightBin[BinSlots];
extern bool LeftBinClosed;
extern bool RightBinClosed;
extern TFallingBlock FallingBlock;
extern std::string CurrentWord;
extern uint8_t CurrentWordLen;
extern int32_t Score;
extern int32_t HighScore;
extern uint16_t BlocksLeft;
extern uint8_t CurrentLevel;
extern uint8_t Lives;
extern uint16_t BaseInterval;
extern uint16_t StepInterval;
extern rtl::TDateTime LastStepTime;

// Set at start-up by the main window.
extern std::string ProgramDir;          // the program's folder with a trailing '/'
extern bool SoundsLoaded;
extern std::vector<std::string> MusicFiles;

// Sound effect n (0..10): plays only when SoundsLoaded and mZvuky is checked.
void PlaySoundEffect(int n);

// Starts a track of MusicFiles chosen at random, from its beginning; only the first 256 names
// can be chosen. Raises the media player's EMCIDeviceError when the file cannot be opened.
// Does nothing when MusicFiles is empty (its callers never call it so).
void PlayRandomMusic();

// The record of level n, or an empty record for a number past the records; the current
// level's record.
const TLevel& LevelRecord(int n);
const TLevel& CurrentLevelRecord();

// Adds points to Score, wrapping as 32-bit arithmetic does.
void AddToScore(int32_t points);

// The end-of-level bin tally after a won level: PointsGold, PointsSilver and PointsBronze of
// the current level for each medal in the bins, one life for each extra-life block while
// Lives is below 5.
void TallyBins();

void ClearBoard();
void StartLevel(uint8_t N);              // N above 100 has no record: nothing happens
void NewBlock();
// One fall step. A falling block that is not on the field (NewBlock found no block to hand
// out after the level's last block was thrown into a side bin, or the level has no blocks; or a
// column outside 0..11) lands nowhere and at once, without waiting for the step interval: when
// no block is left the level ends, won if the word stands in any row, else lost as too few
// blocks (too many if row 0 is occupied); otherwise the next block is handed out.
void FallStep();
// The input step's moves for the states the window has polled, in their order: right, left
// (from where the move right left the block), the fall speed, the left bin, the right bin.
void SteerBlock(bool Right, bool Left, bool Down);
// What a tick that comes later would do, so that ticks that change nothing need not come: a
// tick whose clock, in whole milliseconds, is past FallStepDueAfterMs() makes the fall step (a
// block off the field makes it at any tick); an input step that finds no state set changes
// nothing while QuietSteeringChangesNothing() holds.
int64_t FallStepDueAfterMs();
bool QuietSteeringChangesNothing();
// The falling block thrown into a side bin (LeftBin or RightBin with its closed flag), then the
// next block. False, with the bin marked closed, when the bin is found full.
bool Throw(uint8_t* bin, bool& closed);

bool WordInRow(uint8_t R);
bool CheckLevel();                       // true when it ended the level
void EndLevel(uint8_t Code);             // while no game runs it only stops the frame timer

// The start column of a word of `len` characters (byte arithmetic).
int8_t StartColumn(uint8_t len);

// A found file name less its last four characters (the dot and a three-letter extension):
// "new.qvs" gives "new", "a.qvlb" gives "a.". The count kept is a byte; a name shorter than
// four characters gives the empty string.
std::string StripExtension(const std::string& FileName);

} // namespace misc
