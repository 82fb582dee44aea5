#include "platform/dx/mediaplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dx/firstwindow.h"
#include "platform/dx/fluidsynthlib.h"
#include "platform/dx/midifile.h"
#include "platform/dx/musicsynth.h"

namespace dx {

namespace {

static_assert(MusicSynth::kPlayerSettings.rate == AudioDevice::kRate);

// The music that the output plays: one synthesiser for the program's life, made off the main
// thread, and the play it sounds. The mixer's music hook renders it on the audio thread, over
// the silence the effects are then mixed onto; the main thread starts and halts plays, and a
// play waits for the synthesiser if it is still being made. Everything here is taken under `mutex`; the end of a play is handed to the main thread as a
// queued call. Never freed: the audio thread may use it until the program ends.
struct Music {
    std::mutex mutex;
    std::condition_variable made;
    bool loading = false;               // the synthesiser has been asked for
    bool loaded = false;                // ... and made
    std::unique_ptr<MusicSynth> synth;
    std::string soundFont;              // the one it loaded
    // The play, from Start until it ends.
    TMediaPlayer* owner = nullptr;
    uint64_t play = 0;
    std::vector<uint8_t> midi;
    uint64_t frames = 0;
};

Music& music()
{
    static Music* m = new Music;
    return *m;
}

void LoadSynth(fluid::Api api, std::string soundFont)
{
    auto synth = std::make_unique<MusicSynth>(api, MusicSynth::kPlayerSettings, soundFont);
    Music& m = music();
    std::lock_guard lock(m.mutex);
    m.synth = std::move(synth);
    m.soundFont = std::move(soundFont);
    m.loaded = true;
    m.made.notify_all();
}

// Asks for the synthesiser once, with `soundFont`: the library is loaded here, the soundfont on
// a thread of its own. false with the library's reason when the library cannot be loaded.
bool RequestSynth(const std::string& soundFont, std::string& error)
{
    const fluid::Api* api = fluid::Load(error);
    if (!api)
        return false;
    Music& m = music();
    std::lock_guard lock(m.mutex);
    if (!m.loading && !soundFont.empty()) {
        m.loading = true;
        std::thread(LoadSynth, *api, soundFont).detach();
    }
    return true;
}

// Hands the play to the synthesiser; with the mutex held. Bytes that FluidSynth refuses play
// silence: the play ends at once.
void StartPlay(Music& m)
{
    const auto fade = static_cast<uint64_t>(TMediaPlayer::kFadeMs) * static_cast<uint64_t>(AudioDevice::kRate) / 1000;
    if (!m.synth || !m.synth->Start(m.midi, m.frames, fade)) {
        TMediaPlayer::ReportEnd(m.owner, m.play);
        m.owner = nullptr;
    }
}

void SDLCALL RenderMusic(void*, Uint8* stream, int len)
{
    Music& m = music();
    std::lock_guard lock(m.mutex);
    if (!m.owner)
        return;
    if (m.synth->Render(reinterpret_cast<int16_t*>(stream), len / 4)) {
        TMediaPlayer::ReportEnd(m.owner, m.play);
        m.owner = nullptr;
    }
}

// Ends `owner`'s play at once, if it has one; reports its end.
void HaltMusic(TMediaPlayer* owner)
{
    Music& m = music();
    std::lock_guard lock(m.mutex);
    if (m.owner != owner)
        return;
    m.synth->Halt();
    TMediaPlayer::ReportEnd(m.owner, m.play);
    m.owner = nullptr;
}

bool Sounds(const TMediaPlayer* owner, uint64_t play)
{
    Music& m = music();
    std::lock_guard lock(m.mutex);
    return m.owner == owner && m.play == play;
}

[[noreturn]] void RaiseNoDevice()
{
    throw EMCIDeviceError("No MCI device open");
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

} // namespace

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent)
{
    // The library and the soundfont take a moment to load: they are asked for once the first
    // window is shown, off the main thread, so that the first track need not wait for them.
    AfterFirstWindowShown([] {
        std::thread([font = AudioDevice::SoundFont()] {
            std::string error;
            RequestSynth(font, error);
        }).detach();
    });
}

TMediaPlayer::~TMediaPlayer()
{
    Close();
    // A report still queued dies with this object.
}

void TMediaPlayer::ReportEnd(TMediaPlayer* player, uint64_t play)
{
    QMetaObject::invokeMethod(player, [player, play] { player->PlayEnded(play); }, Qt::QueuedConnection);
}

bool TMediaPlayer::TakeNotify()
{
    const bool notify = nextNotify_.value_or(true);
    nextNotify_.reset();
    return notify;
}

// Only a regular file is taken, and only one that reads as a standard MIDI file.
void TMediaPlayer::Open()
{
    TakeNotify();
    Close();
    const QString path = QString::fromStdString(FileName);
    const QFileInfo info(path);
    if (!info.exists())
        throw EMCIDeviceError("The music file " + Quoted(FileName) + " does not exist");
    if (!info.isFile())
        throw EMCIDeviceError("The music file " + Quoted(FileName) + " is not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EMCIDeviceError("Cannot open the music file " + Quoted(FileName) + ": " +
                              file.errorString().toStdString());
    const QByteArray data = file.readAll();
    std::vector<uint8_t> bytes(data.begin(), data.end());
    const std::optional<double> length = MidiFileSeconds(bytes);
    if (!length)
        throw EMCIDeviceError("The music file " + Quoted(FileName) + " is not a valid MIDI file");
    if (!AudioDevice::Wake())
        throw EMCIDeviceError("There is no sound output to play music on");
    if (AudioDevice::SoundFont().empty())
        throw EMCIDeviceError("No General MIDI soundfont was found to play music with "
                              "(the package timgm6mb-soundfont installs one)");
    std::string error;
    if (!RequestSynth(AudioDevice::SoundFont(), error))
        throw EMCIDeviceError("The synthesiser " + std::string(fluid::kLibrary) +
                              " that plays the music could not be loaded (the package libfluidsynth3 "
                              "installs it): " + error);
    {
        Music& m = music();
        std::lock_guard lock(m.mutex);
        if (m.loaded && !m.synth->FontLoaded() && m.soundFont == AudioDevice::SoundFont())
            throw EMCIDeviceError("The soundfont " + Quoted(m.soundFont) + " could not be loaded to play music with");
    }
    bytes_ = std::move(bytes);
    open_ = true;
    length_ = *length;
}

void TMediaPlayer::Close()
{
    if (!open_)
        return;
    if (playing_)
        HaltMusic(this);
    open_ = false;
    bytes_.clear();
    length_ = 0;
    playing_ = false;
    AudioDevice::SetMusicSounding(false);
}

void TMediaPlayer::Play()
{
    const bool notify = TakeNotify();
    if (!open_)
        RaiseNoDevice();
    if (playing_)
        HaltMusic(this);
    ++plays_;
    // A file opened before the output went to sleep plays on the woken one: it comes back at
    // the same rate and format.
    if (!AudioDevice::Wake())
        return;   // a play that does not start stays silent and reports nothing
    Mix_HookMusic(RenderMusic, nullptr);
    {
        Music& m = music();
        std::unique_lock lock(m.mutex);
        m.made.wait(lock, [&] { return m.loaded || !m.loading; });
        if (m.owner && m.owner != this) {   // another player's music gives way
            m.synth->Halt();
            ReportEnd(m.owner, m.play);
        }
        m.owner = this;
        m.play = plays_;
        m.midi = bytes_;
        m.frames = static_cast<uint64_t>(std::ceil(length_ * AudioDevice::kRate));
        StartPlay(m);
    }
    playing_ = true;
    AudioDevice::SetMusicSounding(true);
    if (notify)
        notifying_.insert(plays_);
}

void TMediaPlayer::Stop()
{
    TakeNotify();
    if (!open_)
        RaiseNoDevice();
    if (playing_)
        HaltMusic(this);
}

TMPModes TMediaPlayer::Mode() const
{
    if (!open_)
        return TMPModes::mpNotReady;
    return playing_ && Sounds(this, plays_) ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

void TMediaPlayer::PlayEnded(uint64_t play)
{
    if (play == plays_) {
        playing_ = false;
        AudioDevice::SetMusicSounding(false);
    }
    if (notifying_.erase(play) && OnNotify)
        OnNotify();
}

} // namespace dx
