#include "platform/dx/audiodevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>

namespace dx {

namespace {

constexpr int kDefaultRate = 44100;
constexpr int kFirstChannels = 16;

int users = 0;
bool open = false;
int rate = 0;
int bufferFrames = 0;
std::string soundFont;
std::vector<std::string> soundFontPaths;
std::atomic<uint64_t> framesMixed{0};

// The small General MIDI soundfont that the set-up installs comes first: a larger one would
// make every track load several times slower.
const std::vector<std::string>& SystemSoundFonts()
{
    static const std::vector<std::string> paths = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
    };
    return paths;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindSoundFont()
{
    for (const std::string& path : soundFontPaths.empty() ? SystemSoundFonts() : soundFontPaths)
        if (IsRegularFile(path))
            return path;
    return {};
}

void SDLCALL CountFrames(void*, Uint8*, int len)
{
    framesMixed.fetch_add(static_cast<uint64_t>(len) / 4, std::memory_order_relaxed);
}

// The rate the default device prefers; drivers that cannot tell get the usual CD rate.
int DeviceRate()
{
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) != 0)
        return kDefaultRate;
    SDL_free(name);
    return spec.freq > 0 ? spec.freq : kDefaultRate;
}

// The audio subsystem with the current driver (SDL_AUDIODRIVER when the user set it), and
// the mixer on its default device. Returns false with SDL's reason.
bool OpenMixer(std::string& reason)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    const int wanted = DeviceRate();
    if (Mix_OpenAudioDevice(wanted, AUDIO_S16SYS, 2, AudioDevice::BufferFramesFor(wanted), nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void OpenOutput()
{
    // SDL would otherwise take over SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    soundFont = FindSoundFont();
    Mix_SetSoundFonts(soundFont.empty() ? nullptr : soundFont.c_str());
    std::string reason;
    open = OpenMixer(reason);
    if (!open) {
        std::fprintf(stderr, "sypano: no sound output (%s); the game runs silently\n", reason.c_str());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyReason;
        open = OpenMixer(dummyReason);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!open)
        return;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    rate = frequency;
    bufferFrames = AudioDevice::BufferFramesFor(rate);
    framesMixed = 0;
    Mix_AllocateChannels(kFirstChannels);
    Mix_SetPostMix(CountFrames, nullptr);
}

void CloseOutput()
{
    if (open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open = false;
    rate = 0;
    bufferFrames = 0;
}

} // namespace

AudioDevice::Use::Use()
{
    if (users++ == 0)
        OpenOutput();
}

AudioDevice::Use::~Use()
{
    if (--users == 0)
        CloseOutput();
}

bool AudioDevice::IsOpen() { return open; }
int AudioDevice::Rate() { return rate; }
int AudioDevice::BufferFrames() { return bufferFrames; }
uint64_t AudioDevice::FramesMixed() { return framesMixed.load(std::memory_order_relaxed); }
const std::string& AudioDevice::SoundFont() { return soundFont; }

void AudioDevice::SetSoundFontSearchPaths(std::vector<std::string> paths)
{
    soundFontPaths = std::move(paths);
}

int AudioDevice::BufferFramesFor(int rate)
{
    int frames = 1024;
    while (frames > 64 && static_cast<int64_t>(frames) * 1000 > static_cast<int64_t>(rate) * 24)
        frames /= 2;
    return frames;
}

} // namespace dx
