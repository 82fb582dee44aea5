#pragma once
// The wave list loaded from a wave-collection file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dx {

struct WaveFormat {            // WAVEFORMATEX
    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
};

struct WaveItem {
    std::string Name;
    bool Looped = false;
    int MaxPlayingCount = 0;          // a negative value counts as 0
    std::vector<uint8_t> Riff;        // the RIFF WAVE bytes as stored
    bool HasFormat = false;
    WaveFormat Format;
    std::vector<uint8_t> Samples;     // the "data" chunk
    bool Playable() const { return HasFormat && !Samples.empty(); }
};

// Where the waves are played. Without an output (no sound device, or none set up yet) a play
// does nothing.
class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    virtual void Prepare(const std::vector<WaveItem>& items) = 0;
    virtual void Play(int index) = 0;
};

class WaveList {
public:
    void LoadFromFile(const std::string& path);     // raises the reader's errors
    // Takes the items of a list loaded apart (without an output), as though it loaded them.
    void TakeItems(WaveList&& loaded);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const WaveItem& Items(int index) const;        // rtl::EListError
    std::vector<WaveItem>& AllItems() { return items_; }

    void SetOutput(WaveOutput* output);           // not owned; prepares the items at once
    void Play(int index);                         // EListError for a missing item

private:
    std::vector<WaveItem> items_;
    WaveOutput* output_ = nullptr;
};

} // namespace dx
