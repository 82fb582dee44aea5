#pragma once
// The sound output that the wave list's sound and the media player share: SDL_mixer, 16-bit
// stereo at a fixed rate. It opens when something starts to sound and goes to sleep (the
// device is closed, its mixing thread ends) once nothing has sounded for a moment, so a game
// with music and effects off costs nothing here. When the device cannot be opened the output
// runs on SDL's dummy driver: everything plays as usual and nothing is heard.
#include <cstdint>
#include <string>
#include <vector>

namespace dx {

class AudioDevice {
public:
    // Registers a user of the output; the device opens only on Wake. The last user's end
    // closes it for good.
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    // The rate of the output, fixed so that the effects are made ready for it before the device
    // first opens. Measured against the shipped music (bench sypano-synth-quality), a lower rate takes
    // audible treble off it: 32 kHz cuts the 16 kHz band by about 11 dB.
    static constexpr int kRate = 44100;
    // How long the output stays awake after the last sound has ended.
    static constexpr int kSleepAfterMs = 1000;

    // Opens the device when it sleeps; false when not even the dummy driver could open.
    // Whatever starts a sound calls it first.
    static bool Wake();
    static bool IsAwake();          // the device is open now
    static bool IsAvailable();      // false once not even the dummy driver could open
    static int Rate();              // frames per second of the output, asleep or awake
    static int BufferFrames();      // the mixer's buffer
    // Frames the mixer has produced since the device last opened, 0 while it sleeps; counted
    // on the audio thread.
    static uint64_t FramesMixed();
    // Music that sounds keeps the output awake; so does an effect on a mixing channel.
    static void SetMusicSounding(bool sounding);
    // Tests: a shorter wait before the output sleeps (0: the usual one).
    static void SetSleepAfterMsForTests(int ms);

    // The General MIDI soundfont that the music is played with, looked for on the first call;
    // empty: none found.
    static const std::string& SoundFont();
    // Where soundfonts are looked for, the first existing file winning. Tests may replace the
    // list, before the music's synthesiser first loads one; an empty list restores the
    // system's places.
    static void SetSoundFontSearchPaths(std::vector<std::string> paths);

    // The buffer for a rate: the longest power of two that lasts at most about 23 ms, never
    // above 1024 frames, so an effect starts within about 25 ms of its cue.
    static int BufferFramesFor(int rate);
};

} // namespace dx
