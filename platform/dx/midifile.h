#pragma once
// What the media player needs to know of a standard MIDI file before it plays it: that it is
// one, and when its last event sounds.
#include <cstdint>
#include <optional>
#include <span>

namespace dx {

// The time in seconds from the start of the file to its last event (the end of its longest
// track), following every tempo change. std::nullopt when the bytes are no standard MIDI file
// (format 0, 1 or 2, with at least one track), or a chunk or event runs past the end of the bytes.
std::optional<double> MidiFileSeconds(std::span<const uint8_t> bytes);

} // namespace dx
