#pragma once
// A busy level on the main window: a 12-letter word, a full field, both bins full, five lives
// and numbers of many digits, with the clock standing still so every tick draws the same frame.
namespace busylevel {

// Creates the main window from the program's own data folder and starts the level.
void Start();
void Stop();

} // namespace busylevel
