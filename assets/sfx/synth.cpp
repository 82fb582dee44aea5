/*
 * Synthesises mono sound effects by summing Tone and Noise layers into a buffer of doubles, then
 * scaling the sum to 16-bit samples. A Track is sized once from its length in seconds. Each Add
 * writes from its start sample, stops at the end of the buffer and shapes its layer with an
 * envelope. Render scales the loudest point to the requested peak, so layer amplitudes only set
 * the balance between layers.
 */
#include "assets/sfx/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sfx {

namespace {

constexpr double kFadeOut = 0.010;

double Oscillator(Wave shape, double phase)
{
    // Only the fractional part of the phase counts, so each wave repeats every whole cycle; the
    // triangle starts at +1 and reaches -1 at half a cycle.
    const double cycle = phase - std::floor(phase);
    switch (shape) {
    case Wave::Sine: return std::sin(2.0 * std::numbers::pi * cycle);
    case Wave::Triangle: return 4.0 * std::abs(cycle - 0.5) - 1.0;
    case Wave::Square: return cycle < 0.5 ? 1.0 : -1.0;
    }
    return 0.0;
}

// Converts seconds to a sample count, rounded to the nearest sample.
size_t SampleIndex(double seconds) { return static_cast<size_t>(std::lround(seconds * kSampleRate)); }

} // namespace

double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Track::Track(double seconds) : samples_(SampleIndex(seconds), 0.0) {}

double Track::EnvelopeAt(const Envelope& env, double t, double length) const
{
    // A linear rise over Attack, then an exponential fall with time constant Decay: 0.02 s after
    // the attack, the level is e^-1, about 0.37.
    double level = env.Attack > 0 && t < env.Attack ? t / env.Attack : 1.0;
    if (env.Decay > 0 && t >= env.Attack)
        level *= std::exp(-(t - env.Attack) / env.Decay);
    // The last kFadeOut seconds ramp linearly down to zero, so a layer that is still loud at its
    // end does not stop abruptly.
    if (length - t < kFadeOut)
        level *= std::max(0.0, (length - t) / kFadeOut);
    return level;
}

void Track::Add(const Tone& tone)
{
    const size_t first = SampleIndex(tone.Start);
    const size_t count = SampleIndex(tone.Length);
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch glides exponentially from FromHz at the start to ToHz at the end. Adding it
        // into the phase keeps the wave continuous while the pitch moves. VibratoDepth is a
        // fraction of the pitch, so 0.012 swings it by 1.2 percent.
        const double glide = tone.FromHz * std::pow(tone.ToHz / tone.FromHz, t / tone.Length);
        const double vibrato =
            1.0 + tone.VibratoDepth * std::sin(2.0 * std::numbers::pi * tone.VibratoHz * t);
        phase += glide * vibrato / kSampleRate;
        samples_[first + i] +=
            tone.Amplitude * EnvelopeAt(tone.Env, t, tone.Length) * Oscillator(tone.Shape, phase);
    }
}

void Track::Add(const Noise& noise)
{
    const size_t first = SampleIndex(noise.Start);
    const size_t count = SampleIndex(noise.Length);
    double filtered = 0.0;
    // Mixing in the start sample gives noise layers that start at different points different
    // sequences.
    uint32_t seed = noiseSeed_ ^ static_cast<uint32_t>(first);
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the generator become a value in [-1, 1).
        const double white = static_cast<double>(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        const double cutoff =
            noise.FromCutoffHz * std::pow(noise.ToCutoffHz / noise.FromCutoffHz, t / noise.Length);
        // A one-pole low-pass filter whose coefficient follows the gliding cutoff: a higher cutoff
        // lets more of the white noise through.
        const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kSampleRate);
        filtered += a * (white - filtered);
        samples_[first + i] += noise.Amplitude * EnvelopeAt(noise.Env, t, noise.Length) * filtered;
    }
}

std::vector<int16_t> Track::Render(double peak) const
{
    if (!(peak > 0.0 && peak < 1.0))
        throw std::invalid_argument("peak must lie between 0 and full scale");
    double loudest = 0.0;
    for (double s : samples_)
        loudest = std::max(loudest, std::abs(s));
    // A silent track gets gain 0 and renders as zeros. Otherwise the loudest sample maps to peak *
    // 32767, which stays inside int16 because peak is below 1.
    const double gain = loudest > 0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<int16_t> out;
    out.reserve(samples_.size());
    for (double s : samples_)
        out.push_back(static_cast<int16_t>(std::lround(s * gain)));
    return out;
}

} // namespace sfx
