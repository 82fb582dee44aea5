#include "assets/sfx/effects.h"

#include "assets/sfx/synth.h"

#include <tuple>

namespace sfx {

namespace {

// Loud effects stay well below full scale, quiet ones lower still, so overlapping copies
// have room.
constexpr double kSoft = 0.35;
constexpr double kMedium = 0.5;
constexpr double kLoud = 0.6;

// A block lands or drops into a bin: a short wooden knock.
std::vector<int16_t> Landed()
{
    Track t(0.09);
    t.Add(Tone{.Start = 0, .Length = 0.09, .FromHz = 330, .ToHz = 140, .Amplitude = 0.8,
               .Env = {.Attack = 0.001, .Decay = 0.02}});
    t.Add(Noise{.Start = 0, .Length = 0.03, .Amplitude = 0.4, .FromCutoffHz = 3000,
                .ToCutoffHz = 800, .Env = {.Attack = 0.0005, .Decay = 0.008}});
    return t.Render(kSoft);
}

// Two letters vanish, or the smallest bomb goes off: a pop with a bright rising chime.
std::vector<int16_t> Pop()
{
    Track t(0.32);
    t.Add(Noise{.Start = 0, .Length = 0.08, .Amplitude = 0.5, .FromCutoffHz = 5000,
                .ToCutoffHz = 900, .Env = {.Attack = 0.001, .Decay = 0.025}});
    t.Add(Tone{.Start = 0.02, .Length = 0.12, .FromHz = NoteHz(76), .ToHz = NoteHz(76),
               .Shape = Wave::Triangle, .Amplitude = 0.45, .Env = {.Attack = 0.003, .Decay = 0.06}});
    t.Add(Tone{.Start = 0.09, .Length = 0.23, .FromHz = NoteHz(83), .ToHz = NoteHz(83),
               .Shape = Wave::Triangle, .Amplitude = 0.45, .Env = {.Attack = 0.003, .Decay = 0.08}});
    return t.Render(kMedium);
}

// A bomb: a thump and a rumble; a bigger bomb goes deeper and lasts longer.
std::vector<int16_t> Explosion(double seconds, double thumpHz, double rumble)
{
    Track t(seconds);
    t.Add(Tone{.Start = 0, .Length = seconds * 0.7, .FromHz = thumpHz * 2.2, .ToHz = thumpHz * 0.6,
               .Amplitude = 0.8, .Env = {.Attack = 0.002, .Decay = seconds * 0.18}});
    t.Add(Noise{.Start = 0, .Length = seconds, .Amplitude = 1.0, .FromCutoffHz = 2600,
                .ToCutoffHz = 180, .Env = {.Attack = 0.002, .Decay = seconds * rumble}});
    return t.Render(kLoud);
}

// A column bomb or a bin clearer: a falling whoosh.
std::vector<int16_t> Whoosh()
{
    Track t(0.55);
    t.Add(Noise{.Start = 0, .Length = 0.55, .Amplitude = 0.9, .FromCutoffHz = 6000,
                .ToCutoffHz = 300, .Env = {.Attack = 0.06, .Decay = 0.2}});
    t.Add(Tone{.Start = 0, .Length = 0.5, .FromHz = 1400, .ToHz = 180, .Amplitude = 0.35,
               .Env = {.Attack = 0.02, .Decay = 0.25}});
    return t.Render(kMedium);
}

// A row eater: three quick chomps.
std::vector<int16_t> Chomps()
{
    Track t(0.42);
    for (int i = 0; i < 3; ++i)
        t.Add(Tone{.Start = 0.13 * i, .Length = 0.1, .FromHz = 260 - 20.0 * i, .ToHz = 120,
                   .Shape = Wave::Square, .Amplitude = 0.35, .Env = {.Attack = 0.002, .Decay = 0.04}});
    return t.Render(kMedium);
}

// A bin is full: a low two-note buzz, a soft body with a little edge.
std::vector<int16_t> BinFull()
{
    Track t(0.46);
    for (const auto& [start, length, note] : {std::tuple{0.0, 0.2, 57}, std::tuple{0.22, 0.24, 53}}) {
        t.Add(Tone{.Start = start, .Length = length, .FromHz = NoteHz(note), .ToHz = NoteHz(note),
                   .Shape = Wave::Triangle, .Amplitude = 0.5, .Env = {.Attack = 0.004, .Decay = 0.3}});
        t.Add(Tone{.Start = start, .Length = length, .FromHz = NoteHz(note), .ToHz = NoteHz(note),
                   .Shape = Wave::Square, .Amplitude = 0.12, .Env = {.Attack = 0.004, .Decay = 0.3}});
    }
    return t.Render(kMedium);
}

struct Note {
    double Start;
    double Length;
    int Midi;
};

void AddMelody(Track& t, const std::vector<Note>& notes, Wave shape, double amplitude,
               double decay, double vibratoDepth = 0.0)
{
    for (const Note& n : notes)
        t.Add(Tone{.Start = n.Start, .Length = n.Length, .FromHz = NoteHz(n.Midi),
                   .ToHz = NoteHz(n.Midi), .Shape = shape, .Amplitude = amplitude,
                   .Env = {.Attack = 0.01, .Decay = decay}, .VibratoHz = 5.5,
                   .VibratoDepth = vibratoDepth});
}

// A life lost: three falling notes, the last one wavering.
std::vector<int16_t> LifeLost()
{
    Track t(0.95);
    AddMelody(t, {{0.0, 0.2, 67}, {0.2, 0.2, 64}}, Wave::Triangle, 0.6, 0.25);
    AddMelody(t, {{0.4, 0.55, 60}}, Wave::Triangle, 0.6, 0.35, 0.012);
    return t.Render(kMedium);
}

// Game over: a slow chromatic fall ending on a low, long note.
std::vector<int16_t> GameOver()
{
    Track t(1.5);
    AddMelody(t, {{0.0, 0.28, 72}, {0.28, 0.28, 71}, {0.56, 0.28, 70}}, Wave::Triangle, 0.55, 0.4);
    AddMelody(t, {{0.84, 0.66, 69}}, Wave::Triangle, 0.55, 0.45, 0.015);
    AddMelody(t, {{0.84, 0.66, 57}}, Wave::Sine, 0.45, 0.5);
    return t.Render(kMedium);
}

// A level done: a bright rising arpeggio and its chord.
std::vector<int16_t> LevelDone()
{
    Track t(1.2);
    AddMelody(t, {{0.0, 0.14, 72}, {0.12, 0.14, 76}, {0.24, 0.14, 79}}, Wave::Square, 0.22, 0.12);
    AddMelody(t, {{0.36, 0.84, 84}, {0.36, 0.84, 79}, {0.36, 0.84, 76}, {0.36, 0.84, 72}},
              Wave::Triangle, 0.3, 0.35);
    return t.Render(kMedium);
}

// The last level done: a longer fanfare that climbs to a held major chord.
std::vector<int16_t> Fanfare()
{
    Track t(2.4);
    AddMelody(t, {{0.0, 0.16, 67}, {0.16, 0.16, 67}, {0.32, 0.16, 67}, {0.48, 0.42, 72},
                  {0.9, 0.16, 71}, {1.06, 0.16, 72}},
              Wave::Square, 0.24, 0.2);
    AddMelody(t, {{1.22, 1.18, 76}, {1.22, 1.18, 79}, {1.22, 1.18, 84}, {1.22, 1.18, 72},
                  {1.22, 1.18, 60}},
              Wave::Triangle, 0.28, 0.6, 0.006);
    return t.Render(kLoud);
}

} // namespace

std::vector<Effect> GameEffects()
{
    return {
        {"Dopad", 4, Landed()},
        {"Par", 3, Pop()},
        {"Bomba2", 2, Explosion(0.5, 90, 0.22)},
        {"Bomba3", 2, Explosion(0.85, 60, 0.3)},
        {"Sloupec", 2, Whoosh()},
        {"Rada", 2, Chomps()},
        {"Plno", 2, BinFull()},
        {"Zivot", 1, LifeLost()},
        {"KonecHry", 1, GameOver()},
        {"Level", 1, LevelDone()},
        {"Vitezstvi", 1, Fanfare()},
    };
}

} // namespace sfx
