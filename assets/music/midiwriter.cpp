/*
 * Encodes timed MIDI events into the bytes of a standard MIDI file. Each Track method turns one
 * event into its status and data bytes, range-checked by Data and Status. It queues the event with
 * a tick, a same-tick order class and a serial number. Chunk later sorts a copy, writes the delta
 * times as variable-length quantities and closes with end-of-track. File writes the header, then
 * every chunk, all ended at one common tick.
 */
#include "assets/music/midiwriter.h"

#include <algorithm>
#include <stdexcept>

namespace midi {

namespace {

uint8_t Data(int value)
{
    // A data byte must fit in seven bits; anything outside 0..127 throws rather than setting the
    // high bit that marks a status byte.
    if (value < 0 || value > 127)
        throw std::invalid_argument("MIDI data byte out of range: " + std::to_string(value));
    return static_cast<uint8_t>(value);
}

uint8_t Status(int kind, int channel)
{
    if (channel < 0 || channel > 15)
        throw std::invalid_argument("MIDI channel out of range: " + std::to_string(channel));
    // kind is the high nibble (0x90 note on, 0x80 note off, 0xB0 control, 0xC0 program) and the
    // channel fills the low nibble.
    return static_cast<uint8_t>(kind | channel);
}

void Quantity(std::vector<uint8_t>& out, uint32_t value)
{
    // Splits the value into 7-bit groups, lowest first, then writes them highest first with bit 7
    // set on every byte but the last: 480 gives groups 0x60, 0x03 and the bytes 0x83 0x60. Five
    // groups cover any 32-bit value, and zero gives the single byte 0x00.
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n-- > 0)
        out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

void BigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Sort classes for events at the same tick, lowest first.
enum Order { kMeta = 0, kRelease = 1, kControl = 2, kPress = 3 };

} // namespace

void Track::Add(uint32_t tick, int order, std::vector<uint8_t> bytes)
{
    // serial is the count so far, so events with equal tick and order keep the order they were
    // added in.
    events_.push_back({tick, order, static_cast<uint32_t>(events_.size()), std::move(bytes)});
}

void Track::Name(const std::string& name)
{
    std::vector<uint8_t> bytes = {0xFF, 0x03};
    Quantity(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    Add(0, kMeta, std::move(bytes));
}

void Track::Tempo(uint32_t tick, int beatsPerMinute)
{
    // The tempo is stored as microseconds per quarter in three bytes: 132 beats a minute gives
    // 60000000 / 132 = 454545.
    const uint32_t micro = 60000000u / static_cast<uint32_t>(beatsPerMinute);
    Add(tick, kMeta, {0xFF, 0x51, 0x03, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro)});
}

void Track::TimeSignature(uint32_t tick, int beatsPerBar, int beatUnit)
{
    // power is the exponent of two that stands for the beat unit, so 4 gives 2; a unit that is not
    // a power of two rounds up to the next one.
    uint8_t power = 0;
    while ((1 << power) < beatUnit)
        ++power;
    Add(tick, kMeta, {0xFF, 0x58, 0x04, Data(beatsPerBar), power, 24, 8});
}

void Track::Program(uint32_t tick, int channel, int program)
{
    Add(tick, kControl, {Status(0xC0, channel), Data(program)});
}

void Track::Control(uint32_t tick, int channel, int controller, int value)
{
    Add(tick, kControl, {Status(0xB0, channel), Data(controller), Data(value)});
}

void Track::Note(uint32_t tick, int channel, int key, int velocity, uint32_t length)
{
    if (length == 0 || velocity < 1)
        throw std::invalid_argument("a note needs a length and a velocity");
    Add(tick, kPress, {Status(0x90, channel), Data(key), Data(velocity)});
    // The release, with velocity 0x40, is filed under kRelease, so at its tick it sorts ahead of
    // any press there and a repeated key is let go before it sounds again.
    Add(tick + length, kRelease, {Status(0x80, channel), Data(key), 0x40});
}

uint32_t Track::LastTick() const
{
    uint32_t last = 0;
    for (const Event& e : events_)
        last = std::max(last, e.tick);
    return last;
}

std::vector<uint8_t> Track::Chunk(uint32_t endTick) const
{
    // Sorting a copy keeps the method const; ties on tick and order fall to serial.
    std::vector<Event> events = events_;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.order != b.order)
            return a.order < b.order;
        return a.serial < b.serial;
    });
    std::vector<uint8_t> body;
    uint32_t at = 0;
    for (const Event& e : events) {
        // Each delta is the gap from the previous event, and the first is measured from tick 0.
        Quantity(body, e.tick - at);
        at = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end-of-track delta stretches the track out to endTick; if the last event is already
    // later, the delta is 0.
    Quantity(body, std::max(endTick, at) - at);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    BigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> File(int ticksPerQuarter, const std::vector<Track>& tracks)
{
    // end is the latest event over all tracks, passed to every Chunk so that all tracks end at the
    // same tick.
    uint32_t end = 0;
    for (const Track& t : tracks)
        end = std::max(end, t.LastTick());
    // The header: "MThd", length 6, format 1, then the track count and ticks per quarter, each two
    // bytes big-endian.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    BigEndian(file, static_cast<uint32_t>(tracks.size()), 2);
    BigEndian(file, static_cast<uint32_t>(ticksPerQuarter), 2);
    for (const Track& t : tracks) {
        const std::vector<uint8_t> chunk = t.Chunk(end);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace midi
