#pragma once
// A small synthesiser: tones and noise with envelopes, mixed into one mono track.
#include <cstdint>
#include <vector>

namespace sfx {

constexpr uint32_t kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square };

// Rises linearly over Attack seconds, then falls exponentially with the time constant Decay
// (0: holds), and always fades out over the note's last 10 ms so that no note ends in a click.
struct Envelope {
    double Attack = 0.005;
    double Decay = 0.0;
};

struct Tone {
    double Start = 0.0;          // seconds
    double Length = 0.1;
    double FromHz = 440.0;       // the pitch glides from FromHz to ToHz over the note
    double ToHz = 440.0;
    Wave Shape = Wave::Sine;
    double Amplitude = 0.5;
    Envelope Env;
    double VibratoHz = 0.0;
    double VibratoDepth = 0.0;   // fraction of the pitch
};

struct Noise {
    double Start = 0.0;
    double Length = 0.1;
    double Amplitude = 0.5;
    double FromCutoffHz = 4000.0;   // a one-pole low-pass whose corner glides over the burst
    double ToCutoffHz = 4000.0;
    Envelope Env;
};

class Track {
public:
    explicit Track(double seconds);
    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // Scales the track so that its loudest sample is `peak` of full scale (0 < peak < 1).
    std::vector<int16_t> Render(double peak) const;

private:
    double EnvelopeAt(const Envelope& env, double t, double length) const;
    std::vector<double> samples_;
    uint32_t noiseSeed_ = 0x2545F491;
};

// The frequency of MIDI note n (69 is A4, 440 Hz).
double NoteHz(int midiNote);

} // namespace sfx
