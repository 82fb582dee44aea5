#pragma once
// A busy level on the main window: a 12-letter word, a full field, both bins full, five lives
// and numbers of many digits, with the clock standing still so a tick draws the frame before it
// unless MoveOn changes it.
namespace busylevel {

// Creates the main window from the program's own data folder and starts the level.
void Start();
void Stop();
// Moves the falling block one row (between rows 0 and 1 of its column) and changes the score,
// as a step of the level and a scored pair would between two ticks.
void MoveOn();

} // namespace busylevel
