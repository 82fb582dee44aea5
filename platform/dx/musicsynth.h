#pragma once
// The synthesiser that turns a standard MIDI file into the music's samples: FluidSynth with a
// General MIDI soundfont, 16-bit stereo, at the gain the mixer's own MIDI player used (1 at full
// volume). One synthesiser serves play after play: each play starts it from a reset, so a
// track sounds the same whatever played before it.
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
    };

    // Makes the synthesiser and loads the soundfont into it (the slow part: call it off the
    // main thread). A soundfont that cannot be loaded leaves a synthesiser that plays silence.
    MusicSynth(const fluid::Api& api, const Settings& settings, const std::string& soundFont);
    ~MusicSynth();
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;

    bool FontLoaded() const { return fontLoaded_; }

    // Starts `midi` from its beginning, cutting off what played before. The play sounds for
    // `frames`, then fades out over `fadeFrames` and has ended. false when FluidSynth refuses
    // the bytes: nothing plays then.
    bool Start(std::span<const uint8_t> midi, uint64_t frames, uint64_t fadeFrames);
    // Ends the play at once.
    void Halt();
    bool Playing() const { return player_ != nullptr; }

    // Writes the next `frames` stereo frames of the play over `out` (silence where nothing
    // plays). true when the play ended within them; it is over then.
    bool Render(int16_t* out, int frames);

private:
    fluid::Api api_;   // a copy: it outlives a later failed load of the library
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    bool fontLoaded_ = false;
    uint64_t position_ = 0;     // frames of the play rendered so far
    uint64_t frames_ = 0;
    uint64_t fadeFrames_ = 0;
};

} // namespace dx
