// Writes the game's music into the data tree, one MIDI file a piece:
//   sypano-music --out <data folder>
#include "assets/music/songs.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    // Exactly "--out" and a folder are accepted; anything else prints the usage and exits with 2.
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: sypano-music --out <data folder>\n");
        return 2;
    }
    try {
        for (const music::Song& song : music::GameSongs()) {
            // Each song goes to <folder>/music/<FileName>; no folder is created here, so fopen
            // fails if the music folder is missing.
            const std::string path = std::string(argv[2]) + "/music/" + song.FileName;
            std::FILE* file = std::fopen(path.c_str(), "wb");
            // fclose is checked as well, since buffered data may fail to write only then. The
            // first failure ends the run with 1, and files written before it stay.
            if (!file || std::fwrite(song.Midi.data(), 1, song.Midi.size(), file) != song.Midi.size() ||
                std::fclose(file) != 0) {
                std::fprintf(stderr, "sypano-music: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sypano-music: %s\n", e.what());
        return 1;
    }
}
