#pragma once
// The game's music: four pieces, each written to one MIDI file of data/music.
#include <cstdint>
#include <string>
#include <vector>

namespace music {

struct Song {
    std::string FileName;          // "kocka.mid"
    std::vector<uint8_t> Midi;     // a standard MIDI file of format 1
    bool operator==(const Song&) const = default;
};

std::vector<Song> GameSongs();

} // namespace music
