// What the synthesiser's settings do to the shipped music, and what they cost. Every shipped
// track is rendered for a minute, as the mixer's FluidSynth renders it, at the reference
// settings (44.1 kHz and FluidSynth's defaults: 256 voices, reverb and chorus on) and at each
// candidate; the candidate is compared with the reference by:
//   - the level of every third-octave band from 63 Hz to 16 kHz (the hearing range of the
//     music), which may move by at most 1 dB at the same rate, and at another rate by no more
//     than the 48 kHz rendering moves it (the other rate the music has been played at);
//   - at the same rate, the sample-by-sample difference, which must lie 40 dB or more below
//     the reference: a change that small is buried under the music.
// A candidate that passes both for every track loses nothing audible. The CPU time per second
// of music is printed beside it.
// Two renderings are held to the same test: the mixer's own MIDI player (SDL_mixer, written by
// SDL's disk driver as fast as it can, aligned on the first sample that sounds), which shows
// the reference is what the mixer played; and the media player's synthesiser with its own
// settings, each track started on it while another one still sounds.
//
// Usage: sypano-synth-quality [soundfont [track]]
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dx/musicsynth.h"
#include "platform/rtl/files.h"

namespace {

struct Settings {
    const char* name;
    int rate = 44100;
    int polyphony = 256;
    bool reverb = true;
    bool chorus = true;
    bool dynamicSamples = false;
};

struct Render {
    std::vector<float> mono;   // (left + right) / 2
    double cpuPercent = 0;
    int peakVoices = 0;
};

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The mixer sets the synthesiser's gain to 1.2 at full music volume.
Render RenderMinute(const std::string& font, const std::string& track, const Settings& s)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", s.rate);
    fluid_settings_setint(settings, "synth.polyphony", s.polyphony);
    fluid_settings_setint(settings, "synth.reverb.active", s.reverb);
    fluid_settings_setint(settings, "synth.chorus.active", s.chorus);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", s.dynamicSamples);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_set_gain(synth, dx::MusicSynth::kMixerGain);
    fluid_synth_sfload(synth, font.c_str(), 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, track.c_str());
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    Render r;
    constexpr int kBlock = 1024;
    std::vector<int16_t> block(2 * kBlock);
    const double start = CpuSeconds();
    for (int done = 0; done < 60 * s.rate; done += kBlock) {
        fluid_synth_write_s16(synth, kBlock, block.data(), 0, 2, block.data(), 1, 2);
        r.peakVoices = std::max(r.peakVoices, fluid_synth_get_active_voice_count(synth));
        for (int i = 0; i < kBlock; ++i)
            r.mono.push_back((static_cast<float>(block[2 * i]) + static_cast<float>(block[2 * i + 1])) / 2);
    }
    r.cpuPercent = 100 * (CpuSeconds() - start) / 60;
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return r;
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AddFrames(Render& r, const std::vector<int16_t>& block, std::size_t frames)
{
    for (std::size_t i = 0; i < frames; ++i)
        r.mono.push_back((static_cast<float>(block[2 * i]) + static_cast<float>(block[2 * i + 1])) / 2);
}

// The media player's synthesiser: `before` plays for ten seconds, then `track` is started on it.
Render RenderPlayer(const std::string& font, const std::string& before, const std::string& track)
{
    std::string error;
    const dx::fluid::Api* api = dx::fluid::Load(error);
    Render r;
    if (!api) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return r;
    }
    const dx::MusicSynth::Settings s = dx::MusicSynth::kPlayerSettings;
    dx::MusicSynth synth(*api, s, font);
    constexpr int kBlock = 1024;
    std::vector<int16_t> block(2 * kBlock);
    const uint64_t forever = 3600ull * static_cast<uint64_t>(s.rate);
    synth.Start(FileBytes(before), forever, 1);
    for (int done = 0; done < 10 * s.rate; done += kBlock)
        synth.Render(block.data(), kBlock);
    synth.Start(FileBytes(track), forever, 1);
    const double start = CpuSeconds();
    for (int done = 0; done < 60 * s.rate; done += kBlock) {
        synth.Render(block.data(), kBlock);
        AddFrames(r, block, kBlock);
    }
    r.cpuPercent = 100 * (CpuSeconds() - start) / 60;
    return r;
}

// The mixer's own MIDI player, as the media player used it: a fresh synthesiser and the whole
// soundfont for the track. What the mixer produces is taken from its post-mix hook, with SDL's
// disk driver pacing it as fast as it can; the minute starts at the first sample that sounds,
// as the reference's music starts at once.
std::vector<int16_t> mixed;
std::mutex mixedMutex;

void SDLCALL TakeMixed(void*, Uint8* stream, int len)
{
    std::lock_guard lock(mixedMutex);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    mixed.insert(mixed.end(), samples, samples + len / 2);
}

Render RenderMixer(const std::string& font, const std::string& track)
{
    Render r;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return r;
    Mix_SetSoundFonts(font.c_str());
    {
        std::lock_guard lock(mixedMutex);
        mixed.clear();
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
        if (Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromFile(track.c_str(), "rb"), MUS_MID, 1)) {
            Mix_SetPostMix(TakeMixed, nullptr);
            Mix_PlayMusic(music, 0);
            for (;;) {   // until a minute and a second have been mixed
                {
                    std::lock_guard lock(mixedMutex);
                    if (mixed.size() >= 61u * 44100 * 2)
                        break;
                }
                SDL_Delay(20);
            }
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(mixedMutex);
    std::size_t first = 0;
    while (first < mixed.size() && mixed[first] == 0)
        ++first;
    first /= 2;
    const std::size_t frames = std::min<std::size_t>(60 * 44100, mixed.size() / 2 - std::min(first, mixed.size() / 2));
    const std::vector<int16_t> minute(mixed.begin() + static_cast<std::ptrdiff_t>(2 * first),
                                      mixed.begin() + static_cast<std::ptrdiff_t>(2 * (first + frames)));
    AddFrames(r, minute, frames);
    return r;
}

void Fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> x = 1;
            for (std::size_t j = 0; j < len / 2; ++j) {
                const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * x;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                x *= w;
            }
        }
    }
}

// The third-octave bands from 63 Hz to 16 kHz, in dB, from the mean power spectrum. The
// windows last the same time at every rate and are padded to one length, so a tone spreads
// over the same width in Hz whatever the rate, and the band sums are normalised to the power.
std::vector<double> Bands(const std::vector<float>& mono, int rate)
{
    constexpr std::size_t kN = 16384;
    const auto window = std::min(kN, static_cast<std::size_t>(0.3 * rate));
    std::vector<double> power(kN / 2 + 1, 0);
    std::size_t windows = 0;
    for (std::size_t start = 0; start + window <= mono.size(); start += window / 2, ++windows) {
        std::vector<std::complex<double>> a(kN);
        for (std::size_t i = 0; i < window; ++i)
            a[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(window - 1)));
        Fft(a);
        for (std::size_t k = 0; k <= kN / 2; ++k)
            power[k] += std::norm(a[k]);
    }
    std::vector<double> bands;
    for (int b = -12; b <= 12; ++b) {   // centres 1000 * 2^(b/3): 63 Hz .. 16 kHz
        const double centre = 1000 * std::pow(2.0, b / 3.0);
        const double low = centre / std::pow(2.0, 1 / 6.0), high = centre * std::pow(2.0, 1 / 6.0);
        double sum = 1e-9;
        for (std::size_t k = 0; k <= kN / 2; ++k) {
            const double f = static_cast<double>(k) * rate / kN;
            if (f >= low && f < high)
                sum += power[k];
        }
        bands.push_back(10 * std::log10(sum / static_cast<double>(kN * window * windows)));
    }
    return bands;
}

double Power(const std::vector<float>& mono)
{
    double sum = 1e-9;
    for (float v : mono)
        sum += static_cast<double>(v) * v;
    return sum / static_cast<double>(std::max<std::size_t>(1, mono.size()));
}

// The first sample that sounds: where the mixer's rendering is aligned.
std::size_t FirstSound(const std::vector<float>& mono)
{
    std::size_t i = 0;
    while (i < mono.size() && mono[i] == 0)
        ++i;
    return i < mono.size() ? i : 0;
}

double DifferenceDb(const std::vector<float>& reference, const std::vector<float>& other);

// Where `other` lines up best with the reference from `lead` on: its first sound, or up to 64
// frames either side of it, by the difference over the first ten seconds.
std::size_t BestStart(const std::vector<float>& reference, std::size_t lead, const std::vector<float>& other)
{
    const std::size_t first = FirstSound(other), span = 10 * 44100;
    std::size_t best = first;
    double bestDb = -INFINITY;
    for (std::size_t at = first > 64 ? first - 64 : 0; at <= first + 64 && at + span < other.size(); ++at) {
        const std::vector<float> a(reference.begin() + static_cast<std::ptrdiff_t>(lead),
                                   reference.begin() + static_cast<std::ptrdiff_t>(lead + span));
        const std::vector<float> b(other.begin() + static_cast<std::ptrdiff_t>(at),
                                   other.begin() + static_cast<std::ptrdiff_t>(at + span));
        const double db = DifferenceDb(a, b);
        if (db > bestDb) {
            bestDb = db;
            best = at;
        }
    }
    return best;
}

double DifferenceDb(const std::vector<float>& reference, const std::vector<float>& other)
{
    double signal = 0, difference = 0;
    for (std::size_t i = 0; i < std::min(reference.size(), other.size()); ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        difference += static_cast<double>(reference[i] - other[i]) * (reference[i] - other[i]);
    }
    return difference > 0 ? 10 * std::log10(signal / difference) : INFINITY;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string font = argc > 1 ? argv[1] : "/usr/share/sounds/sf2/TimGM6mb.sf2";
    const std::vector<std::string> shipped = {"kocka", "kubo", "noc", "valcik"};
    std::vector<std::string> tracks = shipped;
    if (argc > 2)   // one track only
        tracks = {argv[2]};
    const Settings reference{"reference", 44100, 256, true, true};
    const Settings otherStandardRate{"48 kHz", 48000, 256, true, true};
    const std::vector<Settings> candidates = {
        {"polyphony 64", 44100, 64, true, true},
        {"dynamic samples", 44100, 256, true, true, true},
        {"no chorus", 44100, 256, true, false},
        {"no reverb", 44100, 256, false, true},
        {"32 kHz", 32000, 256, true, true},
        {"22.05 kHz", 22050, 256, true, true},
    };
    std::printf("%-8s %-14s %6s %7s %9s %9s %6s\n", "track", "settings", "voices", "CPU %", "band dB", "diff dB", "");
    std::vector<bool> passes(candidates.size(), true);
    bool pathsPass = true;
    for (const std::string& name : tracks) {
        const std::string track = rtl::ExecutableDir() + "data/music/" + name + ".mid";
        const Render ref = RenderMinute(font, track, reference);
        const std::vector<double> refBands = Bands(ref.mono, reference.rate);
        auto worstBand = [&](const Render& r, int rate) {
            const std::vector<double> bands = Bands(r.mono, rate);
            double worst = 0;
            for (std::size_t b = 0; b < bands.size(); ++b)
                worst = std::max(worst, std::abs(bands[b] - refBands[b]));
            return worst;
        };
        // Another rate moves the bands a little whatever it is (the voices' phases, the reverb's
        // delays): the 48 kHz rendering, which the music got on most desktops, sets what passes.
        const Render other = RenderMinute(font, track, otherStandardRate);
        const double spread = worstBand(other, otherStandardRate.rate);
        std::printf("%-8s %-14s %6d %7.3f\n", name.c_str(), reference.name, ref.peakVoices, ref.cpuPercent);
        std::printf("%-8s %-14s %6d %7.3f %9.2f %9s\n", "", otherStandardRate.name, other.peakVoices, other.cpuPercent,
                    spread, "-");
        // The two real paths, held to the same-rate test.
        const std::string before = rtl::ExecutableDir() + "data/music/" + shipped[(std::find(shipped.begin(), shipped.end(), name) - shipped.begin() + 1) % shipped.size()] + ".mid";
        const struct {
            const char* what;
            Render r;
        } paths[] = {{"SDL_mixer", RenderMixer(font, track)}, {"media player", RenderPlayer(font, before, track)}};
        for (const auto& p : paths) {
            const std::size_t lead = FirstSound(ref.mono), own = BestStart(ref.mono, lead, p.r.mono);
            const std::vector<float> aligned(ref.mono.begin() + static_cast<std::ptrdiff_t>(lead), ref.mono.end());
            const std::vector<float> mine(p.r.mono.begin() + static_cast<std::ptrdiff_t>(own), p.r.mono.end());
            const double worst = worstBand(p.r, reference.rate);
            const double diff = DifferenceDb(aligned, mine);
            const bool pass = worst <= 1.0 && diff >= 40 && mine.size() + 2 * 44100 >= aligned.size();
            std::printf("%-8s %-14s first sound at frame %zu, reference at %zu, level %.2f dB against it\n", "", p.what,
                        own, lead, 10 * std::log10(Power(mine) / Power(aligned)));
            pathsPass = pathsPass && pass;
            std::printf("%-8s %-14s %6s %7.3f %9.2f %9.1f %6s\n", "", p.what, "-", p.r.cpuPercent, worst, diff,
                        pass ? "ok" : "LOSS");
        }
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            const Settings& s = candidates[c];
            const Render r = RenderMinute(font, track, s);
            const double worst = worstBand(r, s.rate);
            const bool sameRate = s.rate == reference.rate;
            const double diff = sameRate ? DifferenceDb(ref.mono, r.mono) : NAN;
            const bool pass = sameRate ? worst <= 1.0 && diff >= 40 : worst <= spread;
            passes[c] = passes[c] && pass;
            std::printf("%-8s %-14s %6d %7.3f %9.2f %9.1f %6s\n", "", s.name, r.peakVoices, r.cpuPercent, worst, diff,
                        pass ? "ok" : "LOSS");
        }
    }
    std::printf("\nno audible loss on every track:");
    for (std::size_t c = 0; c < candidates.size(); ++c)
        std::printf(" %s %s;", candidates[c].name, passes[c] ? "yes" : "no");
    std::printf("\nthe mixer's player and the media player's synthesiser sound as the reference: %s\n",
                pathsPass ? "yes" : "no");
    return 0;
}
