#pragma once
// The calls that the rules make into the windows. Declared here without any window type;
// the window modules define them, and the rules' tests define doubles.
#include <cstdint>
#include <string>

enum TEndLevelMode : uint8_t {
    emQuestion = 0,
    emGameOver = 1,
    emTooManyBlocks = 2,
    emTooFewBlocks = 3,
    emLastQuestion = 5,
};

namespace mainform {
void SetDXTimerEnabled(bool enabled);          // switches the frame timer DXTimer on or off
bool DXTimerEnabled();
void DrawBlock(uint8_t kind, int column, int row);   // the tile of a block kind in a field cell
bool SoundEffectsChecked();                    // mZvuky.Checked
void StartWave(int n);                         // item n of DXWaveList, without waiting
// The main window's media player.
void SetMediaPlayerFileName(const std::string& fileName);   // MediaPlayer.FileName
void OpenMediaPlayer();                        // raises EMCIDeviceError when the file cannot be opened
void PlayMediaPlayer();                        // returns at once; the track plays in the background
} // namespace mainform

namespace KonecLevelu {
void otevri(TEndLevelMode Mode);               // frmKonecLevelu.otevri: modal, returns when closed
void EndGame();
} // namespace KonecLevelu

namespace toplist {
int32_t TopScore();
} // namespace toplist

// The application's message boxes, for the level loader's reports.
namespace boxes {
enum class TBoxIcon : uint8_t { Error, Warning, Information };
// A modal box with one OK button; text and caption in UTF-8, a CR breaks the line.
void ShowMessage(const std::string& text, const std::string& caption, TBoxIcon icon);
} // namespace boxes
