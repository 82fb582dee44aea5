// The shipped music, each track played once through the game's own sound output into a file
// (SDL's disk driver, as fast as it can write): it is music, not silence, never clipped, and
// nothing sounds on once the track has ended.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <set>
#include <cstdlib>
#include <string>

#include "assets/music/songs.h"
#include "platform/dx/mediaplayer.h"
#include "platform/dx/midifile.h"
#include "tests/sound/diskaudio.h"

namespace {

// Resolves a shipped track under data/music of the folder named by SYPANO_BIN_DIR, or of the
// current folder when that variable is unset.
std::string MusicPath(const std::string& name)
{
    const char* bin = std::getenv("SYPANO_BIN_DIR");
    return std::string(bin ? bin : ".") + "/data/music/" + name;
}

// One recorded play. Samples are interleaved left and right. Rate is the output's rate, in frames
// per second. Length is the player's own length in seconds, which the test multiplies by the rate
// to find where the track ends. Ended is set by the end notification.
struct Render {
    std::vector<int16_t> samples;
    int rate = 0;
    double length = 0;
    bool ended = false;
};

// Plays the file once through the player into the disk recording. Length and rate are read before
// the play starts, and Close comes only after the end or the time limit.
Render RenderTrack(const std::string& path)
{
    Render r;
    DiskAudio disk(true);
    dx::TMediaPlayer player;
    player.OnNotify = [&] { r.ended = true; };
    player.FileName = path;
    player.Open();
    r.length = player.Length();
    r.rate = dx::AudioDevice::Rate();
    player.Play();
    // The result is not checked here: if no end comes within 120 s, ended stays false and the test
    // stops at its first assertion.
    RunUntil([&] { return r.ended; }, 120000);
    player.Close();
    RunFor(50);   // what follows the end: the output goes on mixing silence
    r.samples = disk.Samples();
    return r;
}

// Finds the first frame in which either channel goes past 64 in size. The sample index is halved
// to give a frame: sample 7 (right channel) is frame 3. A recording that never goes past 64 gives
// the frame count, so the later bound check fails.
uint64_t Onset(const std::vector<int16_t>& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > 64)
            return i / 2;
    return s.size() / 2;
}

class ShippedMusic : public ::testing::TestWithParam<const char*> {};

// The files are the generator's bytes, the same at every run: format 1 General MIDI with a
// melody, a bass, drums on channel 10 and the tempo track, each piece of its own tempo.
TEST(ShippedMusicFiles, AreTheSameOnEveryBuildAndHaveABand)
{
    // GameSongs is called a second time and must give equal songs, so the generator's output does
    // not vary between runs.
    const std::vector<music::Song> songs = music::GameSongs();
    ASSERT_EQ(songs.size(), 4u);
    EXPECT_EQ(music::GameSongs(), songs) << "the same bytes again";
    // Holds the three data bytes of each song's first tempo event. Only if every song's bytes
    // differ does the set end up the size of the song list.
    std::set<std::vector<uint8_t>> tempos;
    for (const music::Song& song : songs) {
        SCOPED_TRACE(song.FileName);
        QFile shipped(QString::fromStdString(MusicPath(song.FileName)));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), song.Midi);
        // The 14 bytes are the standard MIDI header chunk: "MThd", a four-byte length, then
        // format, track count and division, two bytes each, high byte first. Byte 9 is therefore
        // the low byte of the format and byte 11 the low byte of the track count.
        ASSERT_GE(song.Midi.size(), 14u);
        EXPECT_EQ(song.Midi[9], 1) << "format 1";
        EXPECT_GE(song.Midi[11], 4) << "the tempo track and at least melody, bass and drums";
        // 0x99 is a note-on status on MIDI channel 10. A count of 1 makes search_n find the first
        // such byte anywhere in the file.
        const auto drums = std::search_n(song.Midi.begin(), song.Midi.end(), 1, uint8_t(0x99));
        EXPECT_NE(drums, song.Midi.end()) << "notes on the drum channel";
        // FF 51 03 is the set-tempo meta event with its three-byte length. The three bytes after
        // it are the microseconds per quarter note.
        const uint8_t tempoEvent[] = {0xFF, 0x51, 0x03};
        const auto tempo = std::search(song.Midi.begin(), song.Midi.end(), std::begin(tempoEvent), std::end(tempoEvent));
        ASSERT_NE(tempo, song.Midi.end());
        tempos.insert(std::vector<uint8_t>(tempo + 3, tempo + 6));
    }
    EXPECT_EQ(tempos.size(), songs.size()) << "four tempos";
}

TEST_P(ShippedMusic, IsMusicWithoutClippingOrAHangingNote)
{
    const Render r = RenderTrack(MusicPath(GetParam()));
    ASSERT_TRUE(r.ended) << "the track never ended";
    EXPECT_GE(r.length, 90.0);
    EXPECT_LE(r.length, 180.0);
    const uint64_t rate = static_cast<uint64_t>(r.rate);
    const uint64_t start = Onset(r.samples);
    // The end is counted from the onset, not from the start of the recording, so silence the
    // output wrote before the music does not shift it. A 120 s track at 44100 Hz ends 5,292,000
    // frames after the onset.
    const uint64_t end = start + static_cast<uint64_t>(r.length * r.rate);
    // One more second must follow the end, because the after-the-end window reaches end + rate.
    ASSERT_LE(end + rate, r.samples.size() / 2) << "the recording stops before the track's end";

    // The peak looks at both channels of every frame between the onset and the end.
    int peak = 0;
    for (uint64_t f = start; f < end; ++f)
        peak = std::max({peak, std::abs(int(r.samples[2 * f])), std::abs(int(r.samples[2 * f + 1]))});
    const double body = Level(r.samples, start, end);
    double quietest = 1e9;
    // Two-second windows step by one second, and the last one closes a second before the end, so
    // the fade is never counted as a quiet stretch. With the end 10 s after the start, the windows
    // start at 0 to 7 s and cover up to 9 s.
    for (uint64_t f = start; f + 2 * rate <= end - rate; f += rate)
        quietest = std::min(quietest, Level(r.samples, f, f + 2 * rate));
    // Tail is the last tenth of a second of the track. After is the window from half a second to a
    // full second past the end.
    const double tail = Level(r.samples, end - rate / 10, end);
    const double after = Level(r.samples, end + rate / 2, end + rate);
    // Printed for every track, whether it passes or not, so that the levels of all tracks can be
    // compared from the output.
    std::printf("%s: %.1f s, level %.0f, quietest 2 s %.0f, peak %d, last 0.1 s %.0f, after the end %.1f\n",
                GetParam(), r.length, body, quietest, peak, tail, after);

    EXPECT_GT(body, 800.0) << "too quiet";
    EXPECT_GT(quietest, 100.0) << "a silent stretch inside the track";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(tail, body / 20) << "still sounding when the track ends";
    EXPECT_LT(after, 20.0) << "sounding after the end";
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedMusic,
                         ::testing::Values("kocka.mid", "kubo.mid", "noc.mid", "valcik.mid"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace

int main(int argc, char** argv)
{
    // InitGoogleTest takes its own flags out of argc and argv first. The application built next
    // then lives for the whole run, across every test.
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
