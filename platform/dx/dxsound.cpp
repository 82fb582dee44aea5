#include "platform/dx/dxsound.h"

#include "platform/dx/firstwindow.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <limits>

namespace dx {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kIeeeFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;   // read as integer PCM of its bit depth

// SDL's name of the item's sample format; 24-bit samples are widened to 32 bits first.
bool SourceFormat(const WaveFormat& f, SDL_AudioFormat& format)
{
    if (f.FormatTag == kIeeeFloat)
        return f.BitsPerSample == 32 && (format = AUDIO_F32LSB, true);
    if (f.FormatTag != kPcm && f.FormatTag != kExtensible)
        return false;
    switch (f.BitsPerSample) {
    case 8: format = AUDIO_U8; return true;
    case 16: format = AUDIO_S16LSB; return true;
    case 24:
    case 32: format = AUDIO_S32LSB; return true;
    default: return false;
    }
}

// The whole frames of the "data" chunk, 24-bit samples widened to 32 bits.
std::vector<uint8_t> WholeFrames(const WaveItem& item)
{
    const std::size_t sampleBytes = item.Format.BitsPerSample / 8u;
    const std::size_t frameBytes = sampleBytes * item.Format.Channels;
    const std::size_t frames = item.Samples.size() / frameBytes;
    if (sampleBytes != 3)
        return std::vector<uint8_t>(item.Samples.begin(),
                                    item.Samples.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
    std::vector<uint8_t> wide;
    wide.reserve(frames * item.Format.Channels * 4);
    for (std::size_t i = 0; i < frames * item.Format.Channels; ++i) {
        wide.push_back(0);
        for (std::size_t b = 0; b < 3; ++b)
            wide.push_back(item.Samples[i * 3 + b]);
    }
    return wide;
}

// The item's samples converted by SDL to the output's format; empty when the item cannot be
// played there.
std::vector<uint8_t> ToOutputFormat(const WaveItem& item)
{
    SDL_AudioFormat format = 0;
    const WaveFormat& f = item.Format;
    if (!item.Playable() || !SourceFormat(f, format) || f.Channels == 0 || f.Channels > 8 || f.SamplesPerSec == 0 ||
        f.SamplesPerSec > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return {};
    std::vector<uint8_t> source = WholeFrames(item);
    if (source.empty() || source.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 64))
        return {};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(f.Channels), static_cast<int>(f.SamplesPerSec),
                          AUDIO_S16SYS, 2, AudioDevice::Rate()) < 0)
        return {};
    cvt.len = static_cast<int>(source.size());
    std::vector<uint8_t> buffer(source.size() * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), source.data(), source.size());
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return {};
    buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / 4 * 4);
    return buffer;
}

} // namespace

TDXSound::TDXSound(QObject* parent) : QObject(parent) {}

TDXSound::~TDXSound()
{
    FreeWaves();
}

void TDXSound::FreeWaves()
{
    if (converting_.valid())
        converting_.wait();
    if (AudioDevice::IsAwake())
        for (std::size_t c = 0; c < channels_.size(); ++c)
            if (channels_[c].item >= 0)
                Mix_HaltChannel(static_cast<int>(c));
    for (Wave& wave : waves_)
        delete wave.chunk;
    waves_.clear();
    sources_.clear();
    converting_ = {};
    converted_ = true;   // nothing to convert until the next Prepare
    for (Channel& channel : channels_)
        channel = Channel{};
}

// Makes every item playable: a play then only starts a chunk. The conversion is SDL's, so it
// waits for the first window, as SDL's loading does; it runs on a thread of its own, from copies
// of the items' formats and samples, and its result is taken on the main thread once it is there.
void TDXSound::Prepare(const std::vector<WaveItem>& items)
{
    FreeWaves();
    waves_.resize(items.size());
    if (!AudioDevice::IsAvailable())
        return;
    sources_.assign(items.size(), WaveItem{});
    for (std::size_t i = 0; i < items.size(); ++i) {
        waves_[i].looped = items[i].Looped;
        waves_[i].maxPlaying = std::max(0, items[i].MaxPlayingCount);
        sources_[i].HasFormat = items[i].HasFormat;
        sources_[i].Format = items[i].Format;
        sources_[i].Samples = items[i].Samples;
    }
    converted_ = false;
    AfterFirstWindowShown([this, alive = std::weak_ptr<bool>(alive_), prepared = ++prepared_] {
        if (!alive.expired() && prepared == prepared_)
            StartConverting();
    });
}

void TDXSound::StartConverting()
{
    if (converting_.valid() || converted_)
        return;
    converting_ = std::async(std::launch::async, [this, sources = std::move(sources_), prepared = prepared_] {
        std::vector<std::vector<uint8_t>> converted;
        for (const WaveItem& item : sources)
            converted.push_back(ToOutputFormat(item));
        QMetaObject::invokeMethod(
            this, [this, prepared] {
                if (prepared == prepared_)
                    MakeChunks();
            },
            Qt::QueuedConnection);
        return converted;
    });
    sources_.clear();
}

// Before the conversion's result is there, it is waited for.
void TDXSound::MakeChunks()
{
    StartConverting();
    if (!converting_.valid())
        return;
    std::vector<std::vector<uint8_t>> converted = converting_.get();
    converted_ = true;
    for (std::size_t i = 0; i < waves_.size() && i < converted.size(); ++i) {
        Wave& wave = waves_[i];
        wave.pcm = std::move(converted[i]);
        // The chunk only points at the samples, as the mixer's own quick load makes it; made
        // here, it needs no open output.
        if (!wave.pcm.empty())
            wave.chunk = new Mix_Chunk{0, wave.pcm.data(), static_cast<Uint32>(wave.pcm.size()), MIX_MAX_VOLUME};
    }
}

// A start while the item's limit of copies sound restarts the copy started longest ago;
// otherwise the item starts on a free channel, and when every channel is busy there are more.
// A sleeping output wakes first: its first buffer already holds the item.
void TDXSound::Play(int index)
{
    MakeChunks();
    if (index < 0 || index >= static_cast<int>(waves_.size()) || !waves_[static_cast<std::size_t>(index)].chunk)
        return;
    if (!AudioDevice::Wake())
        return;
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)));
    const Wave& wave = waves_[static_cast<std::size_t>(index)];
    if (wave.maxPlaying > 0) {
        const int oldest = RestartedChannel(index, wave.maxPlaying);
        if (oldest >= 0) {
            Start(oldest, wave);
            channels_[static_cast<std::size_t>(oldest)].started = ++starts_;
            return;
        }
    }
    int channel = Start(-1, wave);
    if (channel < 0) {
        GrowChannels();
        channel = Start(-1, wave);
    }
    if (channel < 0 || channel >= Channels())
        return;
    channels_[static_cast<std::size_t>(channel)] = Channel{index, ++starts_};
}

int TDXSound::Start(int channel, const Wave& wave)
{
    return Mix_PlayChannel(channel, wave.chunk, wave.looped ? -1 : 0);
}

// The channel of the copy of the item started longest ago, when `limit` copies sound; else -1.
int TDXSound::RestartedChannel(int index, int limit) const
{
    int sounding = 0;
    int oldest = -1;
    for (int c = 0; c < Channels(); ++c) {
        const Channel& channel = channels_[static_cast<std::size_t>(c)];
        if (channel.item != index || !Mix_Playing(c))
            continue;
        ++sounding;
        if (oldest < 0 || channel.started < channels_[static_cast<std::size_t>(oldest)].started)
            oldest = c;
    }
    return sounding >= limit ? oldest : -1;
}

void TDXSound::GrowChannels()
{
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(Channels() * 2)));
}

std::vector<int16_t> TDXSound::Converted(int index)
{
    MakeChunks();
    if (index < 0 || index >= static_cast<int>(waves_.size()))
        return {};
    const std::vector<uint8_t>& pcm = waves_[static_cast<std::size_t>(index)].pcm;
    std::vector<int16_t> samples(pcm.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return samples;
}

} // namespace dx
