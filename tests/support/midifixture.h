#pragma once
// Small MIDI files for tests: one note at the start (a piano's unless told), then nothing
// until the file ends.
#include <cstdint>
#include <vector>

#include "assets/music/midiwriter.h"

// At 120 beats a minute with 480 ticks a beat, a tick lasts 1/960 s.
inline std::vector<uint8_t> ShortMidi(double seconds, int key = 72, double noteSeconds = 0.3, int program = 0)
{
    midi::Track conductor;
    conductor.Tempo(0, 120);
    const auto end = static_cast<uint32_t>(seconds * 960);
    conductor.Control(end, 0, 123, 0);
    midi::Track piano;
    piano.Program(0, 0, program);
    piano.Note(0, 0, key, 110, static_cast<uint32_t>(noteSeconds * 960));
    return midi::File(480, {conductor, piano});
}
