#pragma once
// The sound output of the wave list: every playable item becomes a mixer chunk in the output's
// format, and a play starts it on a free mixing channel at once, so effects overlap. The items
// are converted by SDL on a thread of their own (it takes tens of milliseconds) once the first
// window is shown, so SDL need not be loaded before it; the result is taken as soon as it is
// there, or at a play or a look at the items before that, waiting for it if need be.
#include <QObject>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/dx/audiodevice.h"
#include "platform/dx/wavelist.h"

struct Mix_Chunk;

namespace dx {

class TDXSound : public QObject, public WaveOutput {
public:
    explicit TDXSound(QObject* parent = nullptr);   // a user of the sound output, which wakes at a play
    ~TDXSound() override;

    void Prepare(const std::vector<WaveItem>& items) override;
    void Play(int index) override;

    int Channels() const { return static_cast<int>(channels_.size()); }
    // The item's samples in the output's format (16-bit stereo at the output's rate); empty
    // when the item has nothing to play or there is no output.
    std::vector<int16_t> Converted(int index);

private:
    struct Wave {
        std::vector<uint8_t> pcm;     // the chunk's samples; the chunk does not own them
        Mix_Chunk* chunk = nullptr;   // owned; it points at `pcm`
        bool looped = false;
        int maxPlaying = 0;           // 0: no limit
    };
    // Which item a channel was last started with, and when.
    struct Channel {
        int item = -1;
        uint64_t started = 0;
    };

    void FreeWaves();
    void StartConverting();
    void MakeChunks();
    int Start(int channel, const Wave& wave);
    int RestartedChannel(int index, int limit) const;
    void GrowChannels();

    AudioDevice::Use output_;
    std::vector<Wave> waves_;
    std::vector<Channel> channels_;
    uint64_t starts_ = 0;
    std::vector<WaveItem> sources_;   // the items' copies until their conversion starts
    bool converted_ = true;           // the last Prepare's conversion has been taken
    std::future<std::vector<std::vector<uint8_t>>> converting_;   // every item's samples
    uint64_t prepared_ = 0;           // the number of the last Prepare
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dx
