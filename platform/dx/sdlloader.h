#pragma once
// SDL2 and SDL2_mixer are not linked to the programs: they bring some fifty libraries of audio
// drivers, codecs and desktop services with them, and mapping those at start-up would hold back
// the first window. They are loaded the first time the sound output or the joystick needs them.
// sdlloader.cpp defines the SDL and mixer functions that the platform calls, under their own
// names: each loads its library on first use and forwards to the library's function. So the
// call sites stay as they are; a call while the library cannot be loaded does nothing and
// returns its function's failure value.
//
// A program that links SDL itself (a test that drives a virtual joystick) keeps working: the
// library is loaded by the name it is linked by, so there is one SDL in the process.
#include <string>

namespace dx::sdl {

enum class Library { SDL, Mixer };

// Loads the library (the mixer loads SDL first) and finds every function used from it; true
// when that succeeded, now or before. A failure is reported once on stderr, in a line that says
// what the game goes without; a later call tries again only after the test hook below.
bool Load(Library library);
bool IsLoaded(Library library);
// Why the last load of the library failed; empty when it did not.
std::string LoadError(Library library);

// Tests: the file names the libraries are loaded by from the next load on; an empty name is
// the usual one. A library that failed to load is tried again; one already loaded stays.
void SetLibraryNameForTests(Library library, std::string name);

} // namespace dx::sdl
