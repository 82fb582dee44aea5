/*
 * Reads a standard MIDI file's header and track chunks to find the time in seconds from its start
 * to its last event. Reader walks a byte span with bounds-checked reads that return false rather
 * than run past the end. ReadTrack uses it on each track to find the tick of the track's last
 * event and its tempo events. MidiFileSeconds then converts the longest track's end tick to
 * seconds, either through SMPTE frames or through the merged tempo changes. Any failed read gives
 * std::nullopt.
 */
#include "platform/dx/midifile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace dx {

namespace {

constexpr uint32_t kDefaultTempo = 500000;   // microseconds per quarter note: 120 per minute

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - pos_; }
    bool Byte(uint8_t& b)
    {
        if (AtEnd())
            return false;
        b = bytes_[pos_++];
        return true;
    }
    bool Peek(uint8_t& b) const
    {
        if (AtEnd())
            return false;
        b = bytes_[pos_];
        return true;
    }
    // Reads the bytes most significant first: 00 00 01 E0 gives 480.
    bool BigEndian(int count, uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t b = 0;
            if (!Byte(b))
                return false;
            value = value << 8 | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    bool Quantity(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b))
                return false;
            // Each byte adds seven bits, and a clear high bit ends the quantity: 0x81 0x00 gives 1
            // << 7 | 0 = 128.
            value = value << 7 | (b & 0x7Fu);
            if (!(b & 0x80))
                return true;
        }
        // A fourth byte that still has its high bit set is rejected.
        return false;
    }
    bool Skip(uint32_t count)
    {
        if (count > Left())
            return false;
        pos_ += count;
        return true;
    }
    bool Sub(uint32_t count, std::span<const uint8_t>& part)
    {
        if (count > Left())
            return false;
        part = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct Track {
    uint64_t endTick = 0;
    std::map<uint64_t, uint32_t> tempos;   // tick -> microseconds per quarter note
};

// Program change (0xC_) and channel pressure (0xD_) carry one data byte; the other channel
// messages carry two.
int DataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool ReadTrack(std::span<const uint8_t> bytes, Track& track)
{
    Reader in(bytes);
    uint64_t tick = 0;
    // The last channel status seen, which a message may reuse by leaving out its own status byte;
    // 0 while none has been seen.
    uint8_t running = 0;
    while (!in.AtEnd()) {
        uint32_t delta = 0;
        uint8_t status = 0;
        if (!in.Quantity(delta) || !in.Peek(status))
            return false;
        tick += delta;
        // This is set for each event, so after the loop it holds the tick of the track's last
        // event.
        track.endTick = tick;
        if (status == 0xFF) {
            uint8_t type = 0;
            uint32_t length = 0;
            std::span<const uint8_t> data;
            // Peek left the status byte in place so that a running-status data byte is not lost;
            // here the status byte is taken.
            in.Byte(status);
            if (!in.Byte(type) || !in.Quantity(length) || !in.Sub(length, data))
                return false;
            if (type == 0x51 && length == 3) {
                // Three big-endian bytes give microseconds per quarter note. A zero tempo is
                // ignored, and a later tempo at the same tick replaces an earlier one.
                const uint32_t tempo = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
                if (tempo > 0)
                    track.tempos[tick] = tempo;
            }
            if (type == 0x2F)
                return true;   // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            in.Byte(status);
            if (!in.Quantity(length) || !in.Skip(length))
                return false;
        } else {
            if (status & 0x80) {
                in.Byte(status);
                if (status > 0xEF)
                    return false;   // a system message that a file cannot hold
                running = status;
            } else if (running == 0) {
                return false;       // data without a status byte
            }
            if (!in.Skip(static_cast<uint32_t>(DataBytes(running))))
                return false;
        }
    }
    return true;   // a track whose end event is missing ends with its last event
}

} // namespace

std::optional<double> MidiFileSeconds(std::span<const uint8_t> bytes)
{
    Reader in(bytes);
    uint32_t id = 0;
    uint32_t headerLength = 0;
    uint32_t format = 0;
    uint32_t trackCount = 0;
    uint32_t division = 0;
    // headerLength is checked against 6 before the subtraction, so the skip of extra header bytes
    // cannot wrap.
    if (!in.BigEndian(4, id) || id != 0x4D546864 /* MThd */ || !in.BigEndian(4, headerLength) ||
        headerLength < 6 || !in.BigEndian(2, format) || !in.BigEndian(2, trackCount) ||
        !in.BigEndian(2, division) || !in.Skip(headerLength - 6))
        return std::nullopt;
    // A zero division would make every tick conversion below divide by zero.
    if (format > 2 || trackCount == 0 || division == 0)
        return std::nullopt;

    std::vector<Track> tracks;
    // Reading stops once the declared number of tracks is read or fewer than 8 bytes are left; any
    // bytes after that are ignored.
    while (tracks.size() < trackCount && in.Left() >= 8) {
        uint32_t length = 0;
        std::span<const uint8_t> chunk;
        if (!in.BigEndian(4, id) || !in.BigEndian(4, length) || !in.Sub(length, chunk))
            return std::nullopt;
        if (id != 0x4D54726B /* MTrk */)
            continue;   // chunks of other kinds are skipped
        Track& track = tracks.emplace_back();
        if (!ReadTrack(chunk, track))
            return std::nullopt;
    }
    // Fewer track chunks than the header declares rejects the file.
    if (tracks.size() != trackCount)
        return std::nullopt;

    uint64_t endTick = 0;
    for (const Track& track : tracks)
        endTick = std::max(endTick, track.endTick);

    // SMPTE division: frames per second (as a negative byte) times ticks per frame.
    if (division & 0x8000) {
        // For example, division 0xE728 has high byte 0xE7, which is -25 as a signed byte, so 25
        // frames a second; the low byte 0x28 gives 40 ticks a frame, 1000 ticks a second.
        const int frames = -static_cast<int8_t>(division >> 8);
        const int perFrame = static_cast<int>(division & 0xFF);
        if (frames <= 0 || perFrame == 0)
            return std::nullopt;
        return static_cast<double>(endTick) / (frames * perFrame);
    }

    // Tempo changes of every track (format 0 and 1 keep them in the first).
    std::map<uint64_t, uint32_t> tempos;
    // A tempo at the same tick in a later track replaces the earlier track's.
    for (const Track& track : tracks)
        for (const auto& [tick, tempo] : track.tempos)
            tempos[tick] = tempo;
    double seconds = 0;
    uint64_t at = 0;
    uint32_t tempo = kDefaultTempo;
    // Each stretch is timed at the tempo in force at its start. For example, with division 480,
    // endTick 960 and a change to 250000 at tick 480, the result is 0.5 s + 0.25 s = 0.75 s.
    for (const auto& [tick, next] : tempos) {
        if (tick >= endTick)
            break;
        seconds += static_cast<double>(tick - at) * tempo / 1e6 / division;
        at = tick;
        tempo = next;
    }
    seconds += static_cast<double>(endTick - at) * tempo / 1e6 / division;
    return seconds;
}

} // namespace dx
