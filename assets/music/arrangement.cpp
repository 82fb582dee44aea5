/*
 * Builds a multi-track MIDI song from text notation. ParseMelody and ParseChords turn note and
 * chord strings into tick-timed notes and chord spans. An Arrangement lays these out bar by bar on
 * one midi::Track per channel: Bass, Comp and Drums generate patterns from the chord spans and the
 * bar length, and Ending closes the piece. The constructor writes title, time signature and tempo
 * to a conductor track, and File puts that track first, ahead of the channel tracks.
 */
#include "assets/music/arrangement.h"

#include <sstream>
#include <stdexcept>

namespace music {

namespace {

// Channel 9, counted from 0, is the General MIDI percussion channel, and the constants below are
// General MIDI drum keys.
constexpr int kDrums = 9;
constexpr int kKick = 36, kSnare = 38, kSideStick = 37, kClosedHat = 42, kOpenHat = 46, kPedalHat = 44;
constexpr int kCrash = 49, kHighTom = 50, kMidTom = 47, kLowTom = 45, kCabasa = 69, kTriangle = 81;

int PitchClass(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    // Only capital letters are note names. A lowercase first letter throws, including 'b'.
    default: throw std::invalid_argument(std::string("not a note name: ") + letter);
    }
}

// The pitch class of the name's start (a letter with # or b), and the characters it took.
int ParseRoot(const std::string& name, std::size_t& used)
{
    if (name.empty())
        throw std::invalid_argument("empty note name");
    int pc = PitchClass(name[0]);
    used = 1;
    // One accidental at most: "C#" gives 1, and "Cb" gives -1, which wraps to 11 below. A second
    // sign stays in the rest of the name.
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 lifts -1 into range before the modulo.
    return (pc + 12) % 12;
}

uint32_t Length(const std::string& text)
{
    const bool dotted = !text.empty() && text.back() == '.';
    // std::stoi throws std::invalid_argument on text with no leading number, such as "q".
    const int division = std::stoi(dotted ? text.substr(0, text.size() - 1) : text);
    if (division != 1 && division != 2 && division != 4 && division != 8 && division != 16)
        throw std::invalid_argument("not a note length: " + text);
    // A whole note is four quarters, so a division of 8 gives half a quarter. A dot adds half
    // again: "2." gives 3 * kTicksPerQuarter.
    const uint32_t ticks = 4u * kTicksPerQuarter / static_cast<uint32_t>(division);
    return dotted ? ticks * 3 / 2 : ticks;
}

// Close position from `low` upwards: every tone within one octave above it.
std::vector<int> Voicing(const Chord& chord, int low, int transpose)
{
    std::vector<int> keys;
    for (const int pc : chord.tones)
        keys.push_back(low + ((pc + transpose - low) % 12 + 12) % 12);
    return keys;
}

int BassKey(int pc, int transpose)
{
    // Root A (9) with transpose 2 gives 36 + ((11 - 36) % 12 + 12) % 12 = 47.
    return 36 + ((pc + transpose - 36) % 12 + 12) % 12;   // C2 to B2
}

} // namespace

Chord ParseChord(const std::string& name)
{
    std::size_t used = 0;
    Chord chord;
    chord.root = ParseRoot(name, used);
    const std::string quality = name.substr(used);
    std::vector<int> intervals;
    // The quality is whatever follows the root, so "Am7" gives root 9 with tones 9, 0, 4 and 7.
    // Any other quality, such as "maj7", throws.
    if (quality.empty())
        intervals = {0, 4, 7};
    else if (quality == "m")
        intervals = {0, 3, 7};
    else if (quality == "7")
        intervals = {0, 4, 7, 10};
    else if (quality == "m7")
        intervals = {0, 3, 7, 10};
    else if (quality == "dim")
        intervals = {0, 3, 6};
    else
        throw std::invalid_argument("not a chord: " + name);
    for (const int i : intervals)
        chord.tones.push_back((chord.root + i) % 12);
    return chord;
}

std::vector<Note> ParseMelody(const std::string& text, uint32_t barTicks)
{
    std::istringstream in(text);
    std::string token;
    std::vector<Note> notes;
    uint32_t at = 0;
    uint32_t barStart = 0;
    // A token without ":" reuses the previous length, which starts at one quarter.
    uint32_t length = kTicksPerQuarter;
    int bar = 1;
    // Each "|" checks that the bar just closed holds exactly barTicks. The bar number in the
    // message counts from 1.
    auto endBar = [&] {
        if (at - barStart != barTicks)
            throw std::invalid_argument("bar " + std::to_string(bar) + " holds " + std::to_string(at - barStart) +
                                        " ticks instead of " + std::to_string(barTicks));
        barStart = at;
        ++bar;
    };
    while (in >> token) {
        if (token == "|") {
            endBar();
            continue;
        }
        // A token is a pitch with an optional ":length", such as "G4:8" or "r:2". "r" is a rest
        // that only advances time.
        const std::size_t colon = token.find(':');
        const std::string pitch = token.substr(0, colon);
        if (colon != std::string::npos)
            length = Length(token.substr(colon + 1));
        if (pitch != "r") {
            std::size_t used = 0;
            const int pc = ParseRoot(pitch, used);
            // Keys use MIDI numbering, where C4 is 12 * (4 + 1) + 0 = 60. std::stoi throws when no
            // octave follows the name.
            const int octave = std::stoi(pitch.substr(used));
            notes.push_back({12 * (octave + 1) + pc, at, length});
        }
        at += length;
    }
    // A last bar without a closing "|" is still checked. After a trailing "|", at equals barStart
    // and nothing more is checked; empty text gives no notes.
    if (at != barStart)
        endBar();
    return notes;
}

std::vector<ChordSpan> ParseChords(const std::string& text, uint32_t barTicks)
{
    std::vector<ChordSpan> spans;
    std::istringstream bars(text);
    std::string bar;
    uint32_t at = 0;
    // Each '|'-separated segment is one bar, which its chords split evenly: "C G" in a four-beat
    // bar gives two half-bar spans. Integer division drops any remainder. An empty segment, such
    // as the one after a final "|", adds no bar and no time.
    while (std::getline(bars, bar, '|')) {
        std::istringstream names(bar);
        std::vector<std::string> chords;
        std::string name;
        while (names >> name)
            chords.push_back(name);
        if (chords.empty())
            continue;
        const uint32_t each = barTicks / static_cast<uint32_t>(chords.size());
        for (std::size_t i = 0; i < chords.size(); ++i)
            spans.push_back({ParseChord(chords[i]), at + static_cast<uint32_t>(i) * each, each});
        at += barTicks;
    }
    return spans;
}

Arrangement::Arrangement(const std::string& title, int beatsPerMinute, int beatsPerBar)
    : beatsPerBar_(beatsPerBar), barTicks_(static_cast<uint32_t>(beatsPerBar * kTicksPerQuarter))
{
    conductor_.Name(title);
    conductor_.TimeSignature(0, beatsPerBar, 4);
    conductor_.Tempo(0, beatsPerMinute);
}

midi::Track& Arrangement::TrackOf(int channel)
{
    return tracks_[channel];
}

void Arrangement::Instrument(int channel, int program, uint32_t tick, int volume, int pan)
{
    midi::Track& t = TrackOf(channel);
    // The percussion channel gets no program change, because its sounds are picked by key.
    if (channel != kDrums)
        t.Program(tick, channel, program);
    // In General MIDI, controller 7 is channel volume, 10 is pan and 91 is reverb send.
    t.Control(tick, channel, 7, volume);
    t.Control(tick, channel, 10, pan);
    t.Control(tick, channel, 91, 40);   // a little reverb
}

void Arrangement::Melody(int channel, const std::vector<Note>& notes, int bar, int transpose, int velocity)
{
    midi::Track& t = TrackOf(channel);
    for (const Note& n : notes) {
        // Notes off the beat play 10 softer. Notes longer than 120 ticks are cut by 30, so
        // repeated keys do not run together.
        const bool onBeat = n.start % kTicksPerQuarter == 0;
        const uint32_t length = n.length > 120 ? n.length - 30 : n.length;   // a breath between notes
        t.Note(Bar(bar) + n.start, channel, n.key + transpose, onBeat ? velocity : velocity - 10, length);
    }
}

void Arrangement::Bass(int channel, const std::vector<ChordSpan>& chords, int bar, int transpose, BassStyle style,
                       int velocity)
{
    midi::Track& t = TrackOf(channel);
    const uint32_t q = kTicksPerQuarter;
    for (const ChordSpan& span : chords) {
        const int root = BassKey(span.chord.root, transpose);
        // The fifth drops below the root when going above would pass key 50: root 36 gives 43, and
        // root 45 gives 40.
        const int fifth = root + 7 > 50 ? root - 5 : root + 7;
        const uint32_t at = Bar(bar) + span.start;
        switch (style) {
        case BassStyle::OomPah:   // root and fifth on the strong beats
            // b counts quarters in steps of two, and (b / 2) % 2 alternates root and fifth: in a
            // four-beat span, the root falls on beat 1 and the fifth on beat 3.
            for (uint32_t b = 0; b * q < span.length; b += 2)
                t.Note(at + b * q, channel, (b / 2) % 2 ? fifth : root, velocity, q - 60);
            break;
        case BassStyle::Waltz:
            // One note per span, at its start. The root plays when span.start / barTicks_ is even
            // and the fifth when it is odd.
            t.Note(at, channel, (span.start / barTicks_) % 2 ? fifth : root, velocity, q);
            break;
        case BassStyle::Eighths:
            for (uint32_t e = 0; e * q / 2 < span.length; ++e) {
                // The last eighth of the span jumps an octave up, leading into the next chord.
                const bool last = (e + 1) * q / 2 >= span.length;
                t.Note(at + e * q / 2, channel, last ? root + 12 : root, e % 2 ? velocity - 15 : velocity, q / 2 - 40);
            }
            break;
        case BassStyle::HalfNotes:
            for (uint32_t h = 0; h * 2 * q < span.length; ++h)
                t.Note(at + h * 2 * q, channel, h % 2 ? fifth : root, velocity, 2 * q - 60);
            break;
        }
    }
}

void Arrangement::Comp(int channel, const std::vector<ChordSpan>& chords, int bar, int transpose, CompStyle style,
                       int velocity)
{
    midi::Track& t = TrackOf(channel);
    const uint32_t q = kTicksPerQuarter;
    for (const ChordSpan& span : chords) {
        // Voicing from key 55 keeps every comp chord within the octave above it.
        const std::vector<int> keys = Voicing(span.chord, 55, transpose);
        const uint32_t at = Bar(bar) + span.start;
        switch (style) {
        case CompStyle::Offbeats:   // on the second and fourth beat
            // Starting at 1 and stepping by two gives the second and fourth quarters of the span.
            for (uint32_t b = 1; b * q < span.length; b += 2)
                for (const int k : keys)
                    t.Note(at + b * q, channel, k, velocity, q - 120);
            break;
        case CompStyle::WaltzPahPah:
            // Plays every beat after the first, which is left to the bass.
            for (uint32_t b = 1; b * q < span.length; ++b)
                for (const int k : keys)
                    t.Note(at + b * q, channel, k, velocity, q - 140);
            break;
        case CompStyle::Arpeggio: {
            std::vector<int> up = keys;
            // Adding the root an octave up closes the pattern. The eighths cycle through it, so a
            // triad repeats every four eighths.
            up.push_back(keys.front() + 12);
            for (uint32_t e = 0; e * q / 2 < span.length; ++e)
                t.Note(at + e * q / 2, channel, up[e % up.size()], e % 2 ? velocity - 12 : velocity, q / 2);
            break;
        }
        case CompStyle::Sustained:
            for (const int k : keys)
                t.Note(at, channel, k, velocity, span.length);
            break;
        }
    }
}

void Arrangement::Drums(int bar, int bars, DrumStyle style, bool fill)
{
    midi::Track& t = TrackOf(kDrums);
    const uint32_t q = kTicksPerQuarter;
    const uint32_t e = q / 2;
    // A crash marks the first bar of each call.
    t.Note(Bar(bar), kDrums, kCrash, 90, q);
    for (int b = bar; b < bar + bars; ++b) {
        const uint32_t at = Bar(b);
        const bool filling = fill && b == bar + bars - 1;
        // The fill bar keeps the groove only for half its beats, by integer division: two of four,
        // or one of three.
        const uint32_t beats = filling ? static_cast<uint32_t>(beatsPerBar_ / 2) : static_cast<uint32_t>(beatsPerBar_);
        for (uint32_t beat = 0; beat < beats; ++beat) {
            const uint32_t x = at + beat * q;
            switch (style) {
            case DrumStyle::Polka:
                t.Note(x, kDrums, beat % 2 ? kSnare : kKick, beat % 2 ? 80 : 95, e);
                t.Note(x + e, kDrums, kClosedHat, 60, e);
                break;
            case DrumStyle::Waltz:
                if (beat == 0)
                    t.Note(x, kDrums, kKick, 90, e);
                else
                    t.Note(x, kDrums, kPedalHat, 65, e);
                t.Note(x, kDrums, kTriangle, beat == 0 ? 55 : 40, e);
                break;
            case DrumStyle::Backbeat:
                t.Note(x, kDrums, beat % 2 ? kSnare : kKick, beat % 2 ? 85 : 100, e);
                t.Note(x, kDrums, kClosedHat, 70, e);
                t.Note(x + e, kDrums, beat == 3 ? kOpenHat : kClosedHat, 55, e);
                break;
            case DrumStyle::Light:
                if (beat % 2 == 0)
                    t.Note(x, kDrums, kKick, 75, e);
                else
                    t.Note(x, kDrums, kSideStick, 70, e);
                t.Note(x, kDrums, kCabasa, 50, e);
                t.Note(x + e, kDrums, kCabasa, 40, e);
                break;
            }
        }
        if (filling) {
            const int toms[] = {kSnare, kSnare, kHighTom, kHighTom, kMidTom, kMidTom, kLowTom, kLowTom};
            const uint32_t sixteenth = q / 4;
            const uint32_t from = at + beats * q;
            // The fill covers the rest of the bar in sixteenths. With four or three beats that
            // rest is two quarters, or eight sixteenths, so s * 8 / count plays each sound twice,
            // from snare down to low tom, 3 louder each step.
            const uint32_t count = (barTicks_ - beats * q) / sixteenth;
            for (uint32_t s = 0; s < count; ++s)
                t.Note(from + s * sixteenth, kDrums, toms[s * 8 / count], 70 + static_cast<int>(s * 3), sixteenth);
        }
    }
}

void Arrangement::Ending(int bar, const Chord& chord, int transpose, int melodyChannel, int melodyKey,
                         int bassChannel, int compChannel)
{
    const uint32_t at = Bar(bar);
    // Held notes release half a beat before the bar ends.
    const uint32_t held = barTicks_ - kTicksPerQuarter / 2;
    // A negative channel leaves that part out of the ending.
    if (melodyChannel >= 0)
        TrackOf(melodyChannel).Note(at, melodyChannel, melodyKey + transpose, 90, held);
    if (bassChannel >= 0)
        TrackOf(bassChannel).Note(at, bassChannel, BassKey(chord.root, transpose), 95, held);
    if (compChannel >= 0)
        for (const int k : Voicing(chord, 55, transpose))
            TrackOf(compChannel).Note(at, compChannel, k, 75, held);
    TrackOf(kDrums).Note(at, kDrums, kCrash, 95, held);
    TrackOf(kDrums).Note(at, kDrums, kKick, 100, kTicksPerQuarter);
    // The file ends a beat after the bar, when the last release has sounded.
    conductor_.Control(at + barTicks_ + kTicksPerQuarter, 0, 123, 0);
}

std::vector<uint8_t> Arrangement::File() const
{
    std::vector<midi::Track> tracks = {conductor_};
    for (const auto& [channel, track] : tracks_)
        tracks.push_back(track);
    return midi::File(kTicksPerQuarter, tracks);
}

} // namespace music
