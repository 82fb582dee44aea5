#pragma once
// Writes standard MIDI files of format 1: a list of tracks, each a list of timed events.
#include <cstdint>
#include <string>
#include <vector>

namespace midi {

class Track {
public:
    void Name(const std::string& name);                             // at tick 0
    void Tempo(uint32_t tick, int beatsPerMinute);
    void TimeSignature(uint32_t tick, int beatsPerBar, int beatUnit);
    void Program(uint32_t tick, int channel, int program);          // General MIDI 0..127
    void Control(uint32_t tick, int channel, int controller, int value);
    // A note from `tick`, `length` ticks long; its release comes before any note that starts
    // at the tick it ends.
    void Note(uint32_t tick, int channel, int key, int velocity, uint32_t length);

    uint32_t LastTick() const;
    // The track chunk ("MTrk"), its events in time order, ended at `endTick` or at its last
    // event, whichever is later.
    std::vector<uint8_t> Chunk(uint32_t endTick) const;

private:
    struct Event {
        uint32_t tick;
        int order;       // at the same tick: meta events, releases, controls, then notes
        uint32_t serial; // the order in which they were added
        std::vector<uint8_t> bytes;
    };
    void Add(uint32_t tick, int order, std::vector<uint8_t> bytes);
    std::vector<Event> events_;
};

// The whole file: header chunk (format 1, `ticksPerQuarter`), then the tracks, all ending
// together at the last event of any of them.
std::vector<uint8_t> File(int ticksPerQuarter, const std::vector<Track>& tracks);

} // namespace midi
