#pragma once
// The synthesiser that turns a standard MIDI file into the music's samples: FluidSynth with a
// General MIDI soundfont, 16-bit stereo, at the gain the mixer's own MIDI player used (1.2 at
// full volume). The soundfont is loaded once and shared; each play gets a synthesiser of its own,
// made afresh as the mixer made one for every track, so a track sounds exactly the same
// whatever played before it (a long-lived synthesiser keeps the last track's reverb and the
// phase of its clock).
#include <cstdint>
#include <span>
#include <string>

#include "platform/dx/fluidsynthlib.h"

namespace dx {

class MusicSynth {
public:
    struct Settings {
        int rate = 44100;
        int polyphony = 256;            // FluidSynth's default
        bool dynamicSamples = false;    // a preset's samples are read when a channel selects it
        float gain = kMixerGain;
    };
    static constexpr float kMixerGain = 1.2f;
    // The media player's, chosen against the shipped music (bench sypano-synth-quality): the
    // tracks need at most 40 voices, and 64 render them sample for sample as FluidSynth's 256
    // do, in 2 MB less. Reading a preset's samples only when a channel selects it would keep
    // 6 MB of the small soundfont's 13.5 out of memory, but changes the sound (the samples are
    // not prepared as a full load prepares them: a difference only 33 dB below the music).
    static constexpr Settings kPlayerSettings{44100, 64, false, kMixerGain};

    // Loads the soundfont (the slow part: call it off the main thread). One that cannot be
    // loaded leaves a synthesiser that plays silence.
    MusicSynth(const fluid::Api& api, const Settings& settings, const std::string& soundFont);
    ~MusicSynth();
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;

    bool FontLoaded() const { return font_ != nullptr; }

    // Starts `midi` from its beginning, cutting off what played before. The play sounds for
    // `frames`, then fades out over `fadeFrames` and has ended. false when FluidSynth refuses
    // the bytes or cannot make a synthesiser: nothing plays then.
    bool Start(std::span<const uint8_t> midi, uint64_t frames, uint64_t fadeFrames);
    // Ends the play at once.
    void Halt();
    bool Playing() const { return player_ != nullptr; }

    // Writes the next `frames` stereo frames of the play over `out` (silence where nothing
    // plays). true when the play ended within them; it is over then.
    bool Render(int16_t* out, int frames);

private:
    fluid_synth_t* NewSynth();
    void DeleteSynth();

    fluid::Api api_;   // a copy: it outlives a later failed load of the library
    fluid_settings_t* settings_ = nullptr;
    fluid_settings_t* homeSettings_ = nullptr;
    // The soundfont lives in a synthesiser of its own that never plays (FluidSynth ties it to
    // the loader of the synthesiser that loaded it); the play's synthesiser borrows it.
    fluid_synth_t* home_ = nullptr;
    fluid_sfont_t* font_ = nullptr;
    fluid_synth_t* synth_ = nullptr;    // the play's
    fluid_player_t* player_ = nullptr;
    float gain_ = kMixerGain;
    uint64_t position_ = 0;     // frames of the play rendered so far
    uint64_t frames_ = 0;
    uint64_t fadeFrames_ = 0;
};

} // namespace dx
