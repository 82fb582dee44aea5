/*
 * Implements the game's window calls by recording each one into the shared calls::record, so tests
 * can inspect draws, sounds, media-player steps and end-level modes afterwards, and queries such
 * as DXTimerEnabled, SoundEffectsChecked and TopScore return whatever the test stored there. Reset
 * restores every field to its default between tests.
 */
#include "tests/support/gamecalls_double.h"

namespace calls {

Record record;

void Reset()
{
    // Assigning a fresh Record also drops any onOtevri callback a test left behind.
    record = Record{};
}

} // namespace calls

namespace mainform {

void SetDXTimerEnabled(bool enabled)
{
    calls::record.timerEnabled = enabled;
    calls::record.log.push_back(enabled ? "timer on" : "timer off");
}

bool DXTimerEnabled()
{
    return calls::record.timerEnabled;
}

void DrawBlock(uint8_t kind, int column, int row)
{
    calls::record.draws.push_back({kind, column, row});
}

bool SoundEffectsChecked()
{
    return calls::record.soundEffectsChecked;
}

void StartWave(int n)
{
    calls::record.waves.push_back(n);
}

void SetMediaPlayerFileName(const std::string& fileName)
{
    calls::record.player.push_back("SetMediaPlayerFileName " + fileName);
}

void OpenMediaPlayer()
{
    calls::record.player.push_back("OpenMediaPlayer");
}

void PlayMediaPlayer()
{
    calls::record.player.push_back("PlayMediaPlayer");
}

} // namespace mainform

namespace KonecLevelu {

void otevri(TEndLevelMode Mode)
{
    calls::record.modes.push_back(Mode);
    calls::record.log.push_back("otevri " + std::to_string(static_cast<int>(Mode)));
    // The mode is logged first, so the callback can already see its own call in record.log and
    // record.modes.
    if (calls::record.onOtevri)
        calls::record.onOtevri(Mode);
}

void EndGame()
{
    ++calls::record.endGames;
    calls::record.log.push_back("EndGame");
}

} // namespace KonecLevelu

namespace toplist {

int32_t TopScore()
{
    return calls::record.topScore;
}

} // namespace toplist
