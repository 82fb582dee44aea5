#pragma once
// A small arranger: melodies and chord charts written as text, played by a band of melody,
// bass, chords and drums into the tracks of a MIDI file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/music/midiwriter.h"

namespace music {

inline constexpr int kTicksPerQuarter = 480;

struct Note {
    int key;          // MIDI key
    uint32_t start;   // ticks from the start of the melody
    uint32_t length;
};

// "C5:4 D5 E5:8. r:4 | ..." : a note name with its octave (C4 is key 60), # or b after the
// letter, then an optional length (1 whole, 2, 4, 8, 16, a dot adding half); a length stays
// until the next one. "r" is a rest, "|" a bar line: every bar must fill `barTicks` exactly,
// or the text is refused.
std::vector<Note> ParseMelody(const std::string& text, uint32_t barTicks);

struct Chord {
    int root;                 // pitch class, 0 = C
    std::vector<int> tones;   // pitch classes, the root first
};

// "C | F G7 | Am |" : one or more chords per bar, sharing the bar evenly.
struct ChordSpan {
    Chord chord;
    uint32_t start;
    uint32_t length;
};
std::vector<ChordSpan> ParseChords(const std::string& text, uint32_t barTicks);

enum class BassStyle { OomPah, Waltz, Eighths, HalfNotes };
enum class CompStyle { Offbeats, WaltzPahPah, Arpeggio, Sustained };
enum class DrumStyle { Polka, Waltz, Backbeat, Light };

class Arrangement {
public:
    Arrangement(const std::string& title, int beatsPerMinute, int beatsPerBar);

    uint32_t BarTicks() const { return barTicks_; }
    uint32_t Bar(int bar) const { return static_cast<uint32_t>(bar) * barTicks_; }

    // A channel's instrument, volume (CC 7) and pan (CC 10), set at `tick`.
    void Instrument(int channel, int program, uint32_t tick = 0, int volume = 100, int pan = 64);

    void Melody(int channel, const std::vector<Note>& notes, int bar, int transpose, int velocity);
    void Bass(int channel, const std::vector<ChordSpan>& chords, int bar, int transpose, BassStyle style,
              int velocity);
    void Comp(int channel, const std::vector<ChordSpan>& chords, int bar, int transpose, CompStyle style,
              int velocity);
    // Drums for `bars` bars from `bar`, with a crash at the start and a fill in the last bar.
    void Drums(int bar, int bars, DrumStyle style, bool fill = true);
    // The last bar: the tonic held by every part that is given, with a crash.
    void Ending(int bar, const Chord& chord, int transpose, int melodyChannel, int melodyKey, int bassChannel,
                int compChannel);

    std::vector<uint8_t> File() const;

private:
    midi::Track& TrackOf(int channel);

    int beatsPerBar_;
    uint32_t barTicks_;
    midi::Track conductor_;
    std::map<int, midi::Track> tracks_;
};

Chord ParseChord(const std::string& name);

} // namespace music
