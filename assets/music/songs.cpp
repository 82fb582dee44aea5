/*
 * Builds the four pieces of game music from melodies and chord charts written as text. Each piece
 * goes through one Arrangement that is filled section by section and then turned into MIDI bytes.
 * Every song function sets its instruments first and then keeps a running bar counter, at. Local
 * lambdas read the counter by reference, and after each call the caller advances it by the same
 * number of bars. Instrument changes inside a song are placed at a.Bar(at), the first tick of the
 * section they belong to.
 */
#include "assets/music/songs.h"

#include "assets/music/arrangement.h"

namespace music {

namespace {

// Channels of the band.
constexpr int kLead = 0, kSecond = 1, kBass = 2, kChords = 3, kPad = 4, kThird = 5, kDrumKit = 9;

// General MIDI programs (numbered from 0).
enum Program {
    // Zero-based General MIDI program numbers as Instrument takes them; the enum is unscoped, so
    // the names pass as int directly.
    Piano = 0, ElectricPiano = 4, Glockenspiel = 9, MusicBox = 10, Vibraphone = 11, Marimba = 12,
    Xylophone = 13, Accordion = 21, NylonGuitar = 24, SteelGuitar = 25, AcousticBass = 32,
    FingerBass = 33, SynthBass = 38, Pizzicato = 45, Trumpet = 56, Tuba = 58, Oboe = 68,
    Clarinet = 71, Flute = 73, Recorder = 74, SquareLead = 80, SawLead = 81, WarmPad = 89,
};

// The chords of the first `bars` bars.
std::vector<ChordSpan> FirstBars(const std::vector<ChordSpan>& chords, int bars, uint32_t barTicks)
{
    // Keeps each span whose start lies before bars * barTicks, whole and unshortened. With
    // bar-aligned charts, bars = 4 keeps the chords of bars 0 to 3. A bar count at or beyond the
    // chart's length keeps everything.
    std::vector<ChordSpan> first;
    for (const ChordSpan& span : chords)
        if (span.start < static_cast<uint32_t>(bars) * barTicks)
            first.push_back(span);
    return first;
}

// "Kočka leze dírou", a Czech folk song, with a second tune of our own between its verses.
Song Kocka()
{
    Arrangement a("Kocka leze dirou", 132, 4);
    const uint32_t bar = a.BarTicks();
    // Eight bars of quarters and halves; each bar must add up to the bar length, or ParseMelody
    // refuses the text.
    const auto verse = ParseMelody(
        "C5:4 D5 E5 F5 | G5:2 G5 | A5:4 A5 G5:2 | A5:4 A5 G5:2 | F5:4 F5 F5 F5 | E5:2 E5 | "
        "D5:4 D5 C5:2 | D5:4 D5 C5:2 |", bar);
    // Two chords in a bar share it evenly, so "F C" gives F on beats one and two and C on three
    // and four.
    const auto verseChords = ParseChords("C | C | F C | F C | F | C | G C | G C |", bar);
    const auto tune = ParseMelody(
        "E5:8 F5 G5:4 E5:8 F5 G5:4 | A5:8 G5 F5 E5 D5:2 | D5:8 E5 F5:4 D5:8 E5 F5:4 | G5:8 F5 E5 D5 C5:2 | "
        "E5:8 F5 G5:4 C6 B5 | A5:8 G5 A5 B5 C6:2 | B5:8 A5 G5 F5 E5:4 D5 | C5:1 |", bar);
    const auto tuneChords = ParseChords("C | F G | G7 | C | C | F | G | C |", bar);
    const auto intro = ParseChords("C | F | G7 | C |", bar);

    // Pan 64 is centre: the clarinet sits just left, the flute right and the guitar further left.
    a.Instrument(kLead, Clarinet, 0, 100, 60);
    a.Instrument(kSecond, Flute, 0, 80, 80);
    a.Instrument(kBass, AcousticBass, 0, 110, 64);
    a.Instrument(kChords, SteelGuitar, 0, 85, 44);
    a.Instrument(kDrumKit, 0, 0, 90, 64);

    int at = 0;
    // Because at is captured by reference, each call lays bass, offbeat chords and polka drums
    // from the current bar; key transposes the bass and chords along with the melody.
    auto band = [&](const std::vector<ChordSpan>& chords, int bars, int key) {
        a.Bass(kBass, chords, at, key, BassStyle::OomPah, 95);
        a.Comp(kChords, chords, at, key, CompStyle::Offbeats, 70);
        a.Drums(at, bars, DrumStyle::Polka);
    };
    band(intro, 4, 0);
    at += 4;
    // The verse is played twice in the written key, each pass with its own eight bars of band.
    for (int key : {0, 0}) {
        a.Melody(kLead, verse, at, key, 95);
        band(verseChords, 8, key);
        at += 8;
    }
    // The second channel becomes a xylophone at the tune's first tick and carries the tune alone,
    // untransposed.
    a.Instrument(kSecond, Xylophone, a.Bar(at), 85, 80);
    a.Melody(kSecond, tune, at, 0, 90);
    band(tuneChords, 8, 0);
    at += 8;
    // A tone up: the trumpet takes the verse, the flute a third above.
    a.Instrument(kLead, Trumpet, a.Bar(at), 90, 60);
    a.Instrument(kSecond, Flute, a.Bar(at), 75, 80);
    // Transpose 2 is one whole tone, so this verse and its band are in D.
    a.Melody(kLead, verse, at, 2, 92);
    band(verseChords, 8, 2);
    at += 8;
    a.Melody(kLead, tune, at, 2, 90);
    band(tuneChords, 8, 2);
    at += 8;
    a.Melody(kLead, verse, at, 2, 95);
    // The harmony voice is the verse shifted 6 semitones from the written key: the lead's 2 plus 4
    // more.
    a.Melody(kSecond, verse, at, 2 + 4, 70);
    band(verseChords, 8, 2);
    at += 8;
    // The two-bar lead-in is written in D already, so it is transposed by 0 and not 2; it ends on
    // A7 before the D of the ending.
    band(ParseChords("D | G A7 |", bar), 2, 0);
    at += 2;
    // Key 74 is D5 (C4 being 60), held by the trumpet over the D chord.
    a.Ending(at, ParseChord("D"), 0, kLead, 74, kBass, kChords);
    return {"kocka.mid", a.File()};
}

// "Bratře Kubo", sung as a round of three voices over a drone, then a tone higher.
Song Kubo()
{
    Arrangement a("Bratre Kubo", 104, 4);
    const uint32_t bar = a.BarTicks();
    // The eight-bar round; each later voice enters two bars after the one before, so it runs a
    // phrase behind it.
    const auto round = ParseMelody(
        "F4:4 G4 A4 F4 | F4 G4 A4 F4 | A4 Bb4 C5:2 | A4:4 Bb4 C5:2 | "
        "C5:8 D5 C5 Bb4 A4:4 F4 | C5:8 D5 C5 Bb4 A4:4 F4 | F4 C4 F4:2 | F4:4 C4 F4:2 |", bar);
    const auto drone = ParseChords("F | F C | F | F C | F | F C | F C | F |", bar);

    a.Instrument(kBass, Pizzicato, 0, 100, 64);
    a.Instrument(kPad, WarmPad, 0, 50, 64);
    a.Instrument(kDrumKit, 0, 0, 80, 64);

    int at = 0;
    auto accompany = [&](int bars, int key) {
        // Lays the eight-bar drone once per eight bars and trims the last copy with FirstBars. For
        // 28 bars, copies start at b = 0, 8, 16 and 24, and the last keeps only 28 - 24 = 4 bars.
        // For 4 or 2 bars a single trimmed copy is laid.
        for (int b = 0; b < bars; b += 8) {
            const auto part = FirstBars(drone, bars - b, bar);
            a.Bass(kBass, part, at + b, key, BassStyle::HalfNotes, 90);
            a.Comp(kPad, part, at + b, key, CompStyle::Sustained, 55);
        }
        // The drums are called once over the whole span, so their crash and fill fall at its first
        // and last bar and not with each copy of the drone.
        a.Drums(at, bars, DrumStyle::Light);
    };
    auto sing = [&](const int voices[3], const int programs[3], int key) {
        for (int v = 0; v < 3; ++v) {
            // Each voice gets its instrument at the first tick of the section. Pans come out as
            // 34, 64 and 94, and the first voice is louder, 90 against 76.
            a.Instrument(voices[v], programs[v], a.Bar(at), v == 0 ? 90 : 76, 34 + 30 * v);
            // Voice v enters 2 * v bars in and sings the round three times, 8 bars apart, with the
            // second voice an octave up. The last entry ends at 2 * 2 + 8 * 3 = 28 bars, the span
            // accompany(28) covers.
            for (int time = 0; time < 3; ++time)
                a.Melody(voices[v], round, at + 2 * v + 8 * time, key + (v == 1 ? 12 : 0), 90);
        }
        accompany(28, key);
        at += 28;
    };
    // Four bars of drone in the written key before the first voice enters.
    accompany(4, 0);
    at += 4;
    const int voices[3] = {kLead, kSecond, kThird};
    const int first[3] = {Marimba, Flute, Clarinet};
    sing(voices, first, 0);
    const int second[3] = {Vibraphone, Oboe, Recorder};
    // The second round comes a whole tone higher, on other instruments for the same three
    // channels.
    sing(voices, second, 2);
    // Two bars of drone in the new key: "F | F C" transposed by 2 sounds as G, then G and D.
    accompany(2, 2);
    at += 2;
    // 79 is G5 (C4 being 60); the piece ends a tone above its F start, matching the second round's
    // transposition of 2.
    a.Ending(at, ParseChord("G"), 0, kSecond, 79, kBass, -1);   // the oboe; the pad dies away under it
    return {"kubo.mid", a.File()};
}

// "Noční let", our own tune in A minor: a square lead over arpeggios and a driving bass.
Song Noc()
{
    Arrangement a("Nocni let", 112, 4);
    const uint32_t bar = a.BarTicks();
    // A4:4. is a dotted quarter, so with C5:8 it fills half a bar; "D5:2. r:4" fills a whole bar
    // with a dotted half and a quarter rest.
    const auto verse = ParseMelody(
        "A4:8 C5 E5:4 D5:8 C5 B4:4 | A4:4. C5:8 F5:4 E5 | E5:8 D5 C5 D5 E5:4 G5 | D5:2. r:4 | "
        "A4:8 C5 E5:4 D5:8 C5 B4:4 | A4:4. C5:8 F5:4 A5 | G5:8 F5 E5 D5 B4:4 D5 | E5:2. r:4 |", bar);
    const auto verseChords = ParseChords("Am | F | C | G | Am | F | G | E |", bar);
    const auto chorus = ParseMelody(
        "C6:4 A5:8 C6 B5:4 A5 | G5:4. F5:8 E5:4 D5 | E5:8 F5 G5 A5 B5:4 G5 | A5:2. r:4 | "
        "F5:8 G5 A5 F5 C6:4 A5 | B5:8 A5 G5 F5 D5:4 B4 | E5:4 G#5 B5 G#5 | E5:2. r:4 |", bar);
    const auto chorusChords = ParseChords("F | G | Em | Am | F | G | E | E |", bar);

    a.Instrument(kLead, ElectricPiano, 0, 100, 64);
    a.Instrument(kBass, SynthBass, 0, 100, 64);
    a.Instrument(kChords, ElectricPiano, 0, 70, 40);
    a.Instrument(kPad, WarmPad, 0, 65, 90);
    a.Instrument(kDrumKit, 0, 0, 90, 64);

    int at = 0;
    // Bass, arpeggios and pad all follow the same chart untransposed; the arpeggios and the held
    // pad sound together on two channels.
    auto band = [&](const std::vector<ChordSpan>& chords, int bars) {
        a.Bass(kBass, chords, at, 0, BassStyle::Eighths, 90);
        a.Comp(kChords, chords, at, 0, CompStyle::Arpeggio, 60);
        a.Comp(kPad, chords, at, 0, CompStyle::Sustained, 50);
        a.Drums(at, bars, DrumStyle::Backbeat);
    };
    band(verseChords, 4);   // the first half of the verse's chords as the intro
    at += 4;
    a.Melody(kLead, verse, at, 0, 92);
    band(verseChords, 8);
    at += 8;
    // For the second verse the lead turns to a square lead; at 474 it goes back to the electric
    // piano.
    a.Instrument(kLead, SquareLead, a.Bar(at), 85, 64);
    a.Melody(kLead, verse, at, 0, 90);
    band(verseChords, 8);
    at += 8;
    a.Melody(kLead, chorus, at, 0, 92);
    band(chorusChords, 8);
    at += 8;
    a.Instrument(kSecond, SawLead, a.Bar(at), 70, 30);
    a.Melody(kLead, verse, at, 0, 90);
    // The second voice doubles the lead an octave below (-12), panned left to 30.
    a.Melody(kSecond, verse, at, -12, 70);
    band(verseChords, 8);
    at += 8;
    a.Melody(kLead, chorus, at, 0, 95);
    a.Melody(kSecond, chorus, at, -12, 72);
    band(chorusChords, 8);
    at += 8;
    a.Instrument(kLead, ElectricPiano, a.Bar(at), 100, 64);
    a.Melody(kLead, verse, at, 0, 88);
    band(verseChords, 8);
    at += 8;
    // A two-bar F to E lead-in back to the A minor ending.
    band(ParseChords("F | E |", bar), 2);
    at += 2;
    // 69 is A4, the tonic of A minor, held over the Am chord.
    a.Ending(at, ParseChord("Am"), 0, kLead, 69, kBass, kPad);
    return {"noc.mid", a.File()};
}

// "Sypaný valčík", our own waltz in G with a trio in C: accordion, tuba and glockenspiel.
Song Valcik()
{
    // Three beats a bar, so a dotted half such as "C5:2." fills a bar alone.
    Arrangement a("Sypany valcik", 152, 3);
    const uint32_t bar = a.BarTicks();
    const auto waltz = ParseMelody(
        "B4:4 D5 G5 | G5:2 F#5:4 | A5:4 F#5 D5 | C5:2. | A4:4 C5 F#5 | F#5:2 E5:4 | D5:4 B4 G4 | B4:2. | "
        "B4:4 D5 G5 | B5:2 A5:4 | G5:4 E5 C5 | E5:2. | D5:4 G5 B4 | A4:4 C5 F#4 | G4:2 B4:4 | G4:2. |", bar);
    const auto waltzChords = ParseChords(
        "G | G | D7 | D7 | D7 | D7 | G | G | G | G | C | C | G | D7 | G | G |", bar);
    const auto trio = ParseMelody(
        "E5:4. F5:8 G5:4 | E5:2 C5:4 | D5:4. E5:8 F5:4 | D5:2 B4:4 | G4:4 B4 D5 | F5:4 E5 D5 | "
        "C5:4 E5 G5 | C6:2. |", bar);
    const auto trioChords = ParseChords("C | C | G7 | G7 | G7 | G7 | C | C |", bar);

    a.Instrument(kLead, Accordion, 0, 95, 54);
    a.Instrument(kSecond, Glockenspiel, 0, 75, 84);
    a.Instrument(kBass, Tuba, 0, 105, 64);
    a.Instrument(kChords, Accordion, 0, 70, 74);
    a.Instrument(kDrumKit, 0, 0, 85, 64);

    int at = 0;
    auto band = [&](const std::vector<ChordSpan>& chords, int bars) {
        a.Bass(kBass, chords, at, 0, BassStyle::Waltz, 95);
        a.Comp(kChords, chords, at, 0, CompStyle::WaltzPahPah, 62);
        a.Drums(at, bars, DrumStyle::Waltz);
    };
    band(ParseChords("G | G | D7 | D7 |", bar), 4);
    at += 4;
    a.Melody(kLead, waltz, at, 0, 92);
    band(waltzChords, 16);
    at += 16;
    a.Melody(kLead, waltz, at, 0, 90);
    // The glockenspiel doubles the waltz an octave higher.
    a.Melody(kSecond, waltz, at, 12, 70);
    band(waltzChords, 16);
    at += 16;
    a.Instrument(kLead, Flute, a.Bar(at), 95, 54);
    // The trio is played twice, and only the second pass (time == 1) adds the glockenspiel an
    // octave up.
    for (int time = 0; time < 2; ++time) {
        a.Melody(kLead, trio, at, 0, 90);
        if (time == 1)
            a.Melody(kSecond, trio, at, 12, 65);
        band(trioChords, 8);
        at += 8;
    }
    band(ParseChords("D7 | D7 |", bar), 2);
    at += 2;
    // The lead returns to the accordion for the waltz's return.
    a.Instrument(kLead, Accordion, a.Bar(at), 95, 54);
    a.Melody(kLead, waltz, at, 0, 95);
    a.Melody(kSecond, waltz, at, 12, 72);
    band(waltzChords, 16);
    at += 16;
    a.Melody(kLead, waltz, at, 0, 92);
    band(waltzChords, 16);
    at += 16;
    // C then D7 leads into the G of the ending.
    band(ParseChords("C | D7 |", bar), 2);
    at += 2;
    // 67 is G4, held over the G chord.
    a.Ending(at, ParseChord("G"), 0, kLead, 67, kBass, kChords);
    return {"valcik.mid", a.File()};
}

} // namespace

std::vector<Song> GameSongs()
{
    // Every call builds all four songs anew, always in this order.
    return {Kocka(), Kubo(), Noc(), Valcik()};
}

} // namespace music
