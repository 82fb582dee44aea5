#pragma once
// The sound output that the wave list's sound and the media player share: SDL_mixer on the
// default audio device, 16-bit stereo at the device's rate. The first user opens it and the
// last one closes it. When the device cannot be opened the output runs on SDL's dummy driver:
// everything plays as usual and nothing is heard.
#include <cstdint>
#include <string>
#include <vector>

namespace dx {

class AudioDevice {
public:
    // Holds the output open for as long as it lives.
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    static bool IsOpen();           // false only when not even the dummy driver could open
    static int Rate();              // frames per second; 0 while closed
    static int BufferFrames();      // the mixer's buffer; 0 while closed
    // Frames the mixer has produced since the output opened; counted on the audio thread.
    static uint64_t FramesMixed();

    // The General MIDI soundfont handed to the mixer when it opened; empty: none was found.
    static const std::string& SoundFont();
    // Where soundfonts are looked for, the first existing file winning. Tests may replace the
    // list before the output opens; an empty list restores the system's places.
    static void SetSoundFontSearchPaths(std::vector<std::string> paths);

    // The buffer for a rate: the longest power of two that lasts at most about 23 ms, never
    // above 1024 frames, so an effect starts within about 25 ms of its cue.
    static int BufferFramesFor(int rate);
};

} // namespace dx
