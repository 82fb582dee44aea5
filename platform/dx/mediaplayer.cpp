#include "platform/dx/mediaplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/dx/midifile.h"

namespace dx {

namespace {

// The player whose music the mixer plays, and that play's number. The mixer reports the end
// of the music on its audio thread, or inside Mix_HaltMusic, with its own lock held; the report
// is handed to the main thread as a queued call and never touches the mixer. No mixer call is
// made while this mutex is held, so the two locks are always taken in the same order.
std::mutex hookMutex;
TMediaPlayer* hookPlayer = nullptr;
uint64_t hookPlay = 0;
bool hooked = false;          // the mixer reports to MusicFinished; set at the first play

void SDLCALL MusicFinished()
{
    std::lock_guard lock(hookMutex);
    if (hookPlayer)
        TMediaPlayer::ReportEnd(hookPlayer, hookPlay);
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
    endTimer_.setSingleShot(true);
    endTimer_.setTimerType(Qt::PreciseTimer);
    connect(&endTimer_, &QTimer::timeout, this, [this] { CheckEnd(); });
}

TMediaPlayer::~TMediaPlayer()
{
    Close();
    if (hooked)
        Mix_HookMusicFinished(nullptr);
    hooked = false;
    std::lock_guard lock(hookMutex);
    if (hookPlayer == this)
        hookPlayer = nullptr;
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

// Only a regular file is handed to the mixer, and only one that reads as a standard MIDI file.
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
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    _Mix_Music* music = source ? Mix_LoadMUSType_RW(source, MUS_MID, 1) : nullptr;
    if (!music)
        throw EMCIDeviceError("Cannot play the music file " + Quoted(FileName) + ": " + SDL_GetError());
    bytes_ = std::move(bytes);
    music_ = music;
    length_ = *length;
}

void TMediaPlayer::Close()
{
    if (!music_)
        return;
    if (playing_)
        Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    bytes_.clear();
    length_ = 0;
    playing_ = false;
    endTimer_.stop();
    AudioDevice::SetMusicSounding(false);
}

void TMediaPlayer::Play()
{
    const bool notify = TakeNotify();
    if (!music_)
        RaiseNoDevice();
    if (playing_)
        Mix_HaltMusic();
    ++plays_;
    {
        std::lock_guard lock(hookMutex);
        hookPlayer = this;
        hookPlay = plays_;
    }
    // A file opened before the output went to sleep plays on the woken one: it comes back at
    // the same rate and format.
    if (!AudioDevice::Wake())
        return;
    if (!hooked)
        Mix_HookMusicFinished(MusicFinished);
    hooked = true;
    playStart_ = AudioDevice::FramesMixed();
    if (Mix_PlayMusic(music_, 0) != 0)
        return;   // a play that does not start stays silent and reports nothing
    playing_ = true;
    AudioDevice::SetMusicSounding(true);
    playFrames_ = static_cast<uint64_t>(std::ceil(length_ * AudioDevice::Rate()));
    if (notify)
        notifying_.insert(plays_);
    ScheduleEndCheck();
}

void TMediaPlayer::Stop()
{
    TakeNotify();
    if (!music_)
        RaiseNoDevice();
    if (playing_)
        Mix_HaltMusic();
}

TMPModes TMediaPlayer::Mode() const
{
    if (!music_)
        return TMPModes::mpNotReady;
    return playing_ && Mix_PlayingMusic() ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

// The synthesiser reports its end only when the last note's release has died away, seconds
// after the music went quiet; the play is taken as ended once the output has played the
// file's length, and fades out over a moment.
void TMediaPlayer::ScheduleEndCheck()
{
    const uint64_t done = AudioDevice::FramesMixed() - playStart_;
    const uint64_t left = playFrames_ > done ? playFrames_ - done : 0;
    const int rate = std::max(1, AudioDevice::Rate());
    const auto ms = static_cast<int>(std::min<uint64_t>(left * 1000 / static_cast<uint64_t>(rate), 3600000));
    endTimer_.start(std::clamp(ms, 10, kEndCheckMs));
}

void TMediaPlayer::CheckEnd()
{
    if (!playing_)
        return;
    if (AudioDevice::FramesMixed() - playStart_ < playFrames_) {
        ScheduleEndCheck();
        return;
    }
    if (Mix_FadeOutMusic(kFadeMs) == 0)
        Mix_HaltMusic();
}

void TMediaPlayer::PlayEnded(uint64_t play)
{
    if (play == plays_) {
        playing_ = false;
        endTimer_.stop();
        AudioDevice::SetMusicSounding(false);
    }
    if (notifying_.erase(play) && OnNotify)
        OnNotify();
}

} // namespace dx
