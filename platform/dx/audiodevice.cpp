#include "platform/dx/audiodevice.h"

#include "platform/dx/sdlloader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace dx {

namespace {

constexpr int kFirstChannels = 16;
// How often an awake output looks whether everything has fallen silent.
constexpr int kSilenceCheckMs = 250;

int users = 0;
bool subsystem = false;       // SDL's audio subsystem is up (kept while there are users)
bool awake = false;           // the mixer is open on a device
bool available = true;
bool dummyDriver = false;     // the default driver failed once: the dummy one serves from then on
bool fontChosen = false;
bool musicSounding = false;
int channels = kFirstChannels;
int sleepAfterMs = 0;
std::string soundFont;
std::vector<std::string> soundFontPaths;
std::atomic<uint64_t> framesMixed{0};
std::unique_ptr<QTimer> silenceTimer;
QElapsedTimer silentFor;

// The small General MIDI soundfont that the set-up installs comes first: a larger one takes
// several times longer to load and more memory to hold.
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

// The audio subsystem with the current driver (SDL_AUDIODRIVER when the user set it), or the
// dummy one; and the mixer on its default device at the output's rate, which SDL converts to
// when the device has another. Returns false with SDL's reason.
bool OpenMixer(std::string& reason)
{
    if (!subsystem) {
        if (dummyDriver)
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (dummyDriver)
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!subsystem) {
            reason = SDL_GetError();
            return false;
        }
    }
    if (Mix_OpenAudioDevice(AudioDevice::kRate, AUDIO_S16SYS, 2, AudioDevice::BufferFramesFor(AudioDevice::kRate),
                            nullptr, 0) != 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
        return false;
    }
    return true;
}

bool Silent()
{
    return !musicSounding && Mix_Playing(-1) == 0;
}

void Sleep();

// While the output is awake and no music holds it, a coarse check a few times a second: once
// nothing has sounded for the wait, the device closes.
void CheckSilence()
{
    if (!awake || musicSounding)
        return;
    if (!Silent()) {
        silentFor.invalidate();
        return;
    }
    if (!silentFor.isValid())
        silentFor.start();
    else if (silentFor.elapsed() >= (sleepAfterMs > 0 ? sleepAfterMs : AudioDevice::kSleepAfterMs))
        Sleep();
}

void WatchSilence()
{
    if (!QCoreApplication::instance())
        return;   // without an event loop the output stays awake until its last user ends
    if (!silenceTimer) {
        silenceTimer = std::make_unique<QTimer>();
        silenceTimer->setTimerType(Qt::CoarseTimer);
        QObject::connect(silenceTimer.get(), &QTimer::timeout, [] { CheckSilence(); });
    }
    silentFor.invalidate();
    if (awake && !musicSounding)
        silenceTimer->start(std::min(kSilenceCheckMs, sleepAfterMs > 0 ? sleepAfterMs : kSilenceCheckMs));
    else
        silenceTimer->stop();
}

void Open()
{
    // Without the mixer's library there is no dummy driver either: the loader has said so.
    if (!sdl::Load(sdl::Library::Mixer)) {
        available = false;
        return;
    }
    // SDL would otherwise take over SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string reason;
    awake = OpenMixer(reason);
    if (!awake && !dummyDriver) {
        std::fprintf(stderr, "sypano: no sound output (%s); the game runs silently\n", reason.c_str());
        dummyDriver = true;
        std::string dummyReason;
        awake = OpenMixer(dummyReason);
    }
    available = awake;
    if (!awake)
        return;
    framesMixed = 0;
    Mix_AllocateChannels(channels);
    Mix_SetPostMix(CountFrames, nullptr);
    WatchSilence();
}

// The loaded music and the effects' chunks stay as they are: the device comes back at the
// same rate and format.
void Sleep()
{
    if (!awake)
        return;
    channels = Mix_AllocateChannels(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    awake = false;
    framesMixed = 0;
    WatchSilence();
}

} // namespace

AudioDevice::Use::Use()
{
    ++users;
}

AudioDevice::Use::~Use()
{
    if (--users > 0)
        return;
    Sleep();
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
    silenceTimer.reset();
    channels = kFirstChannels;
    musicSounding = false;
    dummyDriver = false;
    available = true;
}

bool AudioDevice::Wake()
{
    if (!awake && users > 0)
        Open();
    silentFor.invalidate();
    return awake;
}

bool AudioDevice::IsAwake() { return awake; }
bool AudioDevice::IsAvailable() { return available; }
int AudioDevice::Rate() { return available ? kRate : 0; }
int AudioDevice::BufferFrames() { return available ? BufferFramesFor(kRate) : 0; }
uint64_t AudioDevice::FramesMixed() { return framesMixed.load(std::memory_order_relaxed); }
const std::string& AudioDevice::SoundFont()
{
    if (!fontChosen) {
        soundFont = FindSoundFont();
        fontChosen = true;
    }
    return soundFont;
}

void AudioDevice::SetMusicSounding(bool sounding)
{
    musicSounding = sounding;
    WatchSilence();
}

void AudioDevice::SetSleepAfterMsForTests(int ms)
{
    sleepAfterMs = ms;
}

void AudioDevice::SetSoundFontSearchPaths(std::vector<std::string> paths)
{
    soundFontPaths = std::move(paths);
    fontChosen = false;
}

int AudioDevice::BufferFramesFor(int rate)
{
    int frames = 1024;
    while (frames > 64 && static_cast<int64_t>(frames) * 1000 > static_cast<int64_t>(rate) * 24)
        frames /= 2;
    return frames;
}

} // namespace dx
