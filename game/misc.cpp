#include "game/misc.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "game/gamecalls.h"
#include "game/spravalevelu.h"
#include "platform/rtl/random.h"

namespace misc {

uint8_t Board[BoardColumns][BoardRows] = {};
uint8_t LeftBin[BinSlots] = {};
uint8_t RightBin[BinSlots] = {};
bool LeftBinClosed = false;
bool RightBinClosed = false;
TFallingBlock FallingBlock;
std::string CurrentWord;
uint8_t CurrentWordLen = 0;
int32_t Score = 0;
int32_t HighScore = 0;
uint16_t BlocksLeft = 0;
uint8_t CurrentLevel = 0;
uint8_t Lives = 0;
uint16_t BaseInterval = 0;
uint16_t StepInterval = 0;
rtl::TDateTime LastStepTime = 0.0;

std::string ProgramDir;
bool SoundsLoaded = false;
std::vector<std::string> MusicFiles;

namespace {

constexpr uint8_t TooManyBlocks = 255;
constexpr uint8_t TooFewBlocks = 254;
constexpr int LastRow = BoardRows - 1;
constexpr int LastColumn = BoardColumns - 1;
constexpr uint16_t FastDropInterval = 20;

// False while FallingBlock holds no block of the running level: NewBlock found no block left
// to hand out (a level without blocks, or the last block thrown into a side bin).
bool BlockInPlay = false;

uint8_t LetterKind(char letter)
{
    return static_cast<uint8_t>(letter - 'A' + 1);
}

// ---- The block generator ----

int SlowDownBlocksInBins()
{
    int n = 0;
    for (int s = 0; s < BinSlots; ++s) {
        n += LeftBin[s] == bkSlowDown;
        n += RightBin[s] == bkSlowDown;
    }
    return n;
}

void ApplySlowDownRule()
{
    const int n = SlowDownBlocksInBins();
    if (n < 4 && CurrentLevel > 3)
        BaseInterval = LevelRecord(CurrentLevel - n).FallInterval;
}

uint8_t DrawConsonant()
{
    const uint32_t d = rtl::Random(10);
    if (d <= 4)
        return LetterKind("TKLVNM"[rtl::Random(6)]);
    if (d <= 7)
        return LetterKind("RSDPJCBZ"[rtl::Random(8)]);
    return LetterKind("QWFGHX"[rtl::Random(6)]);
}

uint8_t DrawSpecialBlock()
{
    static constexpr uint8_t fromFive[] = {bkExtraLife, bkSilver, bkGold, bkBronze, bkSlowDown};
    const uint32_t e = rtl::Random(20);
    if (e <= 7)
        return fromFive[rtl::Random(5)];
    if (e <= 11)
        return rtl::Random(2) == 0 ? bkBomb1 : bkRowEaterLeft;
    if (e <= 14)
        return bkBomb3;
    if (e <= 16)
        return bkColumnBomb;
    if (e <= 18)
        return rtl::Random(2) == 0 ? bkBomb2 : bkRowEaterRight;
    return bkBinClearer;
}

uint8_t DrawBlockKind()
{
    const uint32_t c = rtl::Random(10);
    if (c <= 2)
        return LetterKind("AEIOUY"[rtl::Random(6)]);
    if (c <= 8)
        return DrawConsonant();
    return DrawSpecialBlock();
}

// ---- Landing rules ----

int TopOfColumn(int c)
{
    for (int r = 0; r < BoardRows; ++r)
        if (Board[c][r] != 0)
            return r;
    return BoardRows;
}

void ClearPair(int c, int r, uint8_t points)
{
    PlaySoundEffect(1);
    Board[c][r] = 0;
    Board[c][r + 1] = 0;
    AddToScore(points);
}

// Each test reads the cells as the tests before it left them: after a removed pair both cells
// are empty and the later tests fail.
void ApplyPairRules(int c, int r)
{
    const TLevel& level = CurrentLevelRecord();
    if (Board[c][r] == Board[c][r + 1])
        ClearPair(c, r, level.PointsBtoB);
    if (Board[c][r] == Board[c][r + 1] + 1)
        ClearPair(c, r, level.PointsBtoA);
    if (Board[c][r] == Board[c][r + 1] - 1)
        ClearPair(c, r, level.PointsAtoB);
}

void LandLetter(uint8_t kind, int c, int r)
{
    PlaySoundEffect(0);
    Board[c][r] = kind;
    if (r < LastRow)
        ApplyPairRules(c, r);
}

void LandBomb(int c, int r, int depth, int effect, uint8_t points)
{
    PlaySoundEffect(effect);
    for (int d = 1; d <= depth; ++d)
        if (r + d <= LastRow)
            Board[c][r + d] = 0;
    AddToScore(points);
}

void LandColumnBomb(int c)
{
    PlaySoundEffect(4);
    int cleared = 0;
    for (int y = LastRow; y >= 0 && Board[c][y] != 0; --y) {
        Board[c][y] = 0;
        ++cleared;
    }
    const int8_t points = CurrentLevelRecord().PointsBA;
    AddToScore(points > 0 ? points : std::abs(points) * cleared);
}

// Row r of columns first..last is removed: what lies above drops one row, row 0 empties.
void EatRow(int r, int first, int last)
{
    PlaySoundEffect(5);
    for (int y = r; y >= 1; --y)
        for (int x = first; x <= last; ++x)
            Board[x][y] = Board[x][y - 1];
    for (int x = first; x <= last; ++x)
        Board[x][0] = 0;
}

void ApplyLandingRule(uint8_t kind, int c, int r)
{
    const TLevel& level = CurrentLevelRecord();
    if (kind >= 1 && kind <= 26) {
        LandLetter(kind, c, r);
        return;
    }
    switch (kind) {
    case bkBomb1: LandBomb(c, r, 1, 1, level.PointsB1); break;
    case bkBomb2: LandBomb(c, r, 2, 2, level.PointsB2); break;
    case bkBomb3: LandBomb(c, r, 3, 3, level.PointsB3); break;
    case bkColumnBomb:
    case bkBinClearer: LandColumnBomb(c); break;
    case bkRowEaterLeft: EatRow(r, 0, c); break;
    case bkRowEaterRight: EatRow(r, c, BoardColumns - 1); break;
    default: break;   // extra life, slow-down and the medals vanish
    }
}

// ---- The bin tally ----

constexpr uint8_t MaxLives = 5;

int32_t SlotPoints(uint8_t kind, const TLevel& level)
{
    switch (kind) {
    case bkGold: return level.PointsGold;
    case bkSilver: return level.PointsSilver;
    case bkBronze: return level.PointsBronze;
    default: return 0;
    }
}

void CountExtraLife(uint8_t kind)
{
    if (kind == bkExtraLife && Lives < MaxLives)
        ++Lives;
}

// ---- Level outcome ----

bool WordStandsInRow(uint8_t R)
{
    bool result = true;
    const int L = CurrentWordLen;
    for (int i = 1; i <= L; ++i) {
        const int column = BoardColumns - 1 - L + i;
        if (R >= BoardRows || column < 0 || i > static_cast<int>(CurrentWord.size())) {
            result = false;   // a word wider than the field cannot stand in it
            continue;
        }
        const auto ch = static_cast<uint8_t>(CurrentWord[i - 1]);
        const int wanted = ch == ' ' ? 0 : ch - 64;
        if (Board[column][R] != wanted)
            result = false;
    }
    return result;
}

bool TopRowOccupied()
{
    for (int x = 0; x < BoardColumns; ++x)
        if (Board[x][0] != 0)
            return true;
    return false;
}

// The end-of-level test over rows 0..lastRow: the word first, from the top, then a letter in
// row 0, then no block left. True when it ended the level.
bool EndLevelIfOver(int lastRow, bool (*spellsWord)(uint8_t))
{
    for (int R = 0; R <= lastRow; ++R) {
        if (spellsWord(static_cast<uint8_t>(R))) {
            EndLevel(static_cast<uint8_t>(R + 1));
            return true;
        }
    }
    if (TopRowOccupied()) {
        EndLevel(TooManyBlocks);
        return true;
    }
    if (BlocksLeft == 0) {
        EndLevel(TooFewBlocks);
        return true;
    }
    return false;
}

void WinLevel()
{
    if (CurrentLevel < spravalevelu::LevelCount) {
        KonecLevelu::otevri(emQuestion);
        CurrentLevel = static_cast<uint8_t>(CurrentLevel + 1);
        StartLevel(CurrentLevel);
    } else if (CurrentLevel == spravalevelu::LevelCount) {
        KonecLevelu::otevri(emLastQuestion);
        KonecLevelu::EndGame();
    }
}

void LoseLevel(TEndLevelMode mode)
{
    if (Lives == 0) {
        KonecLevelu::otevri(emGameOver);   // the window ends the game
        return;
    }
    Lives = static_cast<uint8_t>(Lives - 1);
    KonecLevelu::otevri(mode);
    StartLevel(CurrentLevel);
}

// ---- Steering and throwing ----

// Outside the field nothing stands in the way.
bool CellEmpty(int column, int row)
{
    if (column < 0 || column >= BoardColumns || row < 0 || row >= BoardRows)
        return true;
    return Board[column][row] == 0;
}

bool AtBinOpening(int row)
{
    return row == 4 || row == 5;
}

// Into the bin when the block stands at its opening and the bin is open.
bool ThrowIfAtOpening(uint8_t* bin, bool& closed)
{
    return AtBinOpening(FallingBlock.Row) && !closed && Throw(bin, closed);
}

// ---- The fall step ----

bool BlockOnField()
{
    return BlockInPlay && FallingBlock.Column >= 0 && FallingBlock.Column < BoardColumns &&
           FallingBlock.Row < BoardRows;
}

bool StepIsDue()
{
    return rtl::DateTimeToMs(rtl::Now()) > FallStepDueAfterMs();
}

void MoveOrLand()
{
    const int c = FallingBlock.Column;
    const int r = FallingBlock.Row;
    // The block lies above its column's run, so r + 1 reaches the top only in the landing row
    // (top - 1, or row 17 over an empty column, whose top is 18).
    if (r + 1 < TopOfColumn(c)) {
        FallingBlock.Row = static_cast<uint8_t>(r + 1);
        return;
    }
    ApplyLandingRule(FallingBlock.Kind, c, r);
    if (!CheckLevel())
        NewBlock();
}

// A block that is not on the field lands nowhere and at once: after the level's last block
// went into a side bin, or in a level without blocks, the level ends now as a landing would
// end it, the word searched in every row; a block pushed off the field while blocks remain
// vanishes and the next one comes.
void SettleBlockOffField()
{
    if (!EndLevelIfOver(LastRow, WordStandsInRow))
        NewBlock();
}

void DrawFallingBlock()
{
    mainform::DrawBlock(FallingBlock.Kind, FallingBlock.Column, FallingBlock.Row);
}

} // namespace

// Every read of a level record goes through here, so no level number can index past Levels.
const TLevel& LevelRecord(int n)
{
    static const TLevel none;
    if (n < 0 || n > spravalevelu::MaxLevels)
        return none;
    return spravalevelu::Levels[n];
}

const TLevel& CurrentLevelRecord()
{
    return LevelRecord(CurrentLevel);
}

// Modulo 2^32, so no sum of points is ever undefined.
void AddToScore(int32_t points)
{
    Score = static_cast<int32_t>(static_cast<uint32_t>(Score) + static_cast<uint32_t>(points));
}

// Medals and extra lives in both bins, slot by slot, the left bin's slot before the right's;
// the sum goes to the score in one step, and the bins keep what they hold.
void TallyBins()
{
    const TLevel& level = CurrentLevelRecord();
    int32_t sum = 0;
    for (int slot = 0; slot < BinSlots; ++slot) {
        for (const uint8_t kind : {LeftBin[slot], RightBin[slot]}) {
            sum += SlotPoints(kind, level);
            CountExtraLife(kind);
        }
    }
    AddToScore(sum);
}

void PlaySoundEffect(int n)
{
    if (SoundsLoaded && mainform::SoundEffectsChecked())
        mainform::StartWave(n);
}

void PlayRandomMusic()
{
    if (MusicFiles.empty())
        return;
    rtl::Randomize();
    const auto k = static_cast<uint8_t>(rtl::Random(static_cast<uint32_t>(MusicFiles.size())));   // the index is one byte
    mainform::SetMediaPlayerFileName(ProgramDir + "data/music/" + MusicFiles[k]);
    mainform::OpenMediaPlayer();
    mainform::PlayMediaPlayer();
}

void ClearBoard()
{
    std::memset(Board, 0, sizeof Board);
    std::memset(LeftBin, 0, sizeof LeftBin);
    std::memset(RightBin, 0, sizeof RightBin);
    LeftBinClosed = false;
    RightBinClosed = false;
}

void StartLevel(uint8_t N)
{
    if (N > spravalevelu::MaxLevels)
        return;   // no such record: nothing to start
    if (N == 0) {
        Score = 0;
        HighScore = toplist::TopScore();
        Lives = 3;
        N = 1;
    }
    CurrentLevel = N;
    ClearBoard();
    const TLevel& level = LevelRecord(N);
    BlocksLeft = level.Blocks;
    CurrentWord = level.LevelWord;
    CurrentWordLen = static_cast<uint8_t>(CurrentWord.size());
    StepInterval = level.FallInterval;
    BaseInterval = level.FallInterval;
    LastStepTime = rtl::Now();
    mainform::SetDXTimerEnabled(true);
    NewBlock();
}

int8_t StartColumn(uint8_t len)
{
    return static_cast<int8_t>(static_cast<uint8_t>(12 - len + len / 2));
}

void NewBlock()
{
    ApplySlowDownRule();
    rtl::Randomize();
    if (BlocksLeft == 0) {
        BlockInPlay = false;
        return;
    }
    const uint8_t kind = DrawBlockKind();
    FallingBlock = TFallingBlock{kind, StartColumn(CurrentWordLen), 0};
    BlockInPlay = true;
    BlocksLeft = static_cast<uint16_t>(BlocksLeft - 1);
    AddToScore(CurrentLevelRecord().PointsPerBlock);
}

// A block thrown into a bin while no block is left stays outside the word's columns; the fall
// step that follows ends the level at once.
void SteerBlock(bool Right, bool Left, bool Down)
{
    TFallingBlock& block = FallingBlock;
    const int row = block.Row;
    // 3. Right, into an empty cell or out of column 11 towards the right bin.
    if (Right && (block.Column == LastColumn || CellEmpty(block.Column + 1, row)))
        block.Column = static_cast<int8_t>(block.Column + 1);
    // 4. Left, from where the move right left the block.
    if (Left && (block.Column == 0 || CellEmpty(block.Column - 1, row)))
        block.Column = static_cast<int8_t>(block.Column - 1);
    // 5. The fall speed.
    StepInterval = Down ? FastDropInterval : BaseInterval;
    // 6. Left of the word: into the left bin, or back into the word's first column.
    const int firstColumn = BoardColumns - CurrentWordLen;
    if (block.Column < firstColumn && !ThrowIfAtOpening(LeftBin, LeftBinClosed))
        block.Column = static_cast<int8_t>(firstColumn);
    // 7. Right of the field: into the right bin, or back into column 11.
    if (block.Column > LastColumn && !ThrowIfAtOpening(RightBin, RightBinClosed))
        block.Column = LastColumn;
}

// SteerBlock with nothing set moves nothing (steps 3 and 4), sets the level's own fall speed
// (5) and only acts on a block outside the word's columns (6 and 7).
bool QuietSteeringChangesNothing()
{
    const int column = FallingBlock.Column;
    return StepInterval == BaseInterval && column >= BoardColumns - CurrentWordLen && column <= LastColumn;
}

bool Throw(uint8_t* bin, bool& closed)
{
    // 1. The lowest empty slot.
    int s = 0;
    while (s < BinSlots && bin[s] != 0)
        ++s;
    if (s == BinSlots) {   // full but not marked: take it as closed
        closed = true;
        return false;
    }
    // 2.-3. The block goes in.
    const uint8_t kind = FallingBlock.Kind;
    PlaySoundEffect(0);
    bin[s] = kind;
    // 4. A bin clearer empties the bin, itself included.
    if (kind == bkBinClearer) {
        PlaySoundEffect(4);
        std::memset(bin, 0, BinSlots);
    }
    // 5. A full bin closes.
    if (bin[BinSlots - 1] != 0) {
        PlaySoundEffect(6);
        closed = true;
    }
    // 6. The next block.
    NewBlock();
    return true;
}

int64_t FallStepDueAfterMs()
{
    if (!BlockOnField())
        return std::numeric_limits<int64_t>::min();
    return rtl::DateTimeToMs(LastStepTime) + StepInterval;
}

void FallStep()
{
    if (!BlockOnField()) {
        SettleBlockOffField();
        LastStepTime = rtl::Now();
    } else if (StepIsDue()) {
        MoveOrLand();
        // Read anew: the end-of-level window may have been open for a while.
        LastStepTime = rtl::Now();
    }
    DrawFallingBlock();
}

bool WordInRow(uint8_t R)
{
    const bool result = WordStandsInRow(R);
    const uint8_t kind = FallingBlock.Kind;
    if (result && (kind == bkRowEaterLeft || kind == bkRowEaterRight))
        AddToScore(5000);
    return result;
}

bool CheckLevel()
{
    return EndLevelIfOver(FallingBlock.Row, WordInRow);
}

void EndLevel(uint8_t Code)
{
    mainform::SetDXTimerEnabled(false);
    if (CurrentLevel == 0)
        return;   // no game runs: there is no level to score or to start again
    const auto outcome = static_cast<int8_t>(Code);
    if (outcome >= 1)
        WinLevel();
    else if (Code == TooManyBlocks)
        LoseLevel(emTooManyBlocks);
    else if (Code == TooFewBlocks)
        LoseLevel(emTooFewBlocks);
}

std::string StripExtension(const std::string& FileName)
{
    if (FileName.size() < 4)
        return {};
    const auto kept = static_cast<uint8_t>(FileName.size() - 4);
    return FileName.substr(0, kept);
}

} // namespace misc
