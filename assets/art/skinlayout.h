#pragma once
// Where the game puts things on its 400 x 300 play surface; the skin's pictures are drawn to fit.

namespace art::layout {

constexpr int kSurfaceWidth = 400;
constexpr int kSurfaceHeight = 300;
constexpr int kCell = 15;

constexpr int kFieldX = 42;
constexpr int kFieldColumns = 12;
constexpr int kFieldRows = 18;
constexpr int kFieldRight = kFieldX + kFieldColumns * kCell - 1;   // 221
constexpr int kFieldBottom = kFieldRows * kCell - 1;              // 269

constexpr int kWordY = 275;

constexpr int kOpeningY = 60;              // both bins' openings, beside field rows 4 and 5
constexpr int kOpeningHeight = 30;
constexpr int kBinSlots = 9;
constexpr int kSlot0Y = 226;               // slot s at kSlot0Y - 15 s

constexpr int kRightBinX = 233;
constexpr int kRightMarkX = 221;

// The mask stands 118 pixels left of A = 15 (12 - L); the left bin at A + 16.
constexpr int kMaskWidth = 160;
constexpr int kMaskLeftOfA = 118;
constexpr int kMaskLeftBinX = 16 + kMaskLeftOfA;            // 134
constexpr int kMarkWidth = 12;
constexpr int kMarkHeight = 30;

constexpr int kPanelX = 275;
constexpr int kScoreY = 124;
constexpr int kBlocksY = 164;
constexpr int kLivesY = 200;
constexpr int kLevelX = 326;
constexpr int kLevelY = 220;
constexpr int kBestY = 261;
constexpr int kNumberX = 277;
constexpr int kLifeStep = 22;

constexpr int kLifeIconWidth = 20;
constexpr int kLifeIconHeight = 19;

constexpr int kLetterCount = 26;
constexpr int kSpecialCount = 12;

} // namespace art::layout
