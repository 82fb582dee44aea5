// The wave list's sound, recorded by SDL's disk driver: what one start, overlapping starts,
// the limit of copies and a looped item put into the output, and every PCM format the reader
// takes made into the output's format.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstring>

#include "platform/dx/dxsound.h"
#include "tests/sound/diskaudio.h"

namespace {

// A mono item of one constant value, 16-bit at 22050 Hz, as the shipped effects are.
dx::WaveItem Constant(int16_t value, double seconds, int maxPlaying = 0, bool looped = false)
{
    dx::WaveItem item;
    item.Looped = looped;
    item.MaxPlayingCount = maxPlaying;
    item.HasFormat = true;
    item.Format = {1, 1, 22050, 44100, 2, 16};
    std::vector<int16_t> samples(static_cast<std::size_t>(seconds * 22050), value);
    item.Samples.resize(samples.size() * 2);
    std::memcpy(item.Samples.data(), samples.data(), item.Samples.size());
    return item;
}

class EffectsTest : public ::testing::Test {
protected:
    // The output's rate, noted while it is open: the recordings are read once it has closed.
    void NoteRate() { rate_ = dx::AudioDevice::Rate(); }
    uint64_t Ms(int ms) const { return static_cast<uint64_t>(ms) * static_cast<uint64_t>(rate_) / 1000; }
    // A click of item 1 and then three starts of item 0, 150 ms apart; the output's frame
    // count at each start, the click's first.
    std::vector<uint64_t> StartThrice(dx::TDXSound& sound)
    {
        std::vector<uint64_t> at = {dx::AudioDevice::FramesMixed()};
        sound.Play(1);
        RunFor(100);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                RunFor(150);
            at.push_back(dx::AudioDevice::FramesMixed());
            sound.Play(0);
        }
        return at;
    }
    // The level between two moments, a buffer's margin inside each end.
    double Between(const std::vector<int16_t>& s, uint64_t from, uint64_t to) const
    {
        const uint64_t margin = static_cast<uint64_t>(dx::AudioDevice::BufferFramesFor(rate_)) + Ms(3);
        return Level(s, from + margin, to - margin);
    }
    DiskAudio disk;
    int rate_ = 0;
};

TEST_F(EffectsTest, OneStartPutsTheItemsSamplesIntoTheOutput)
{
    std::vector<int16_t> converted;
    {
        dx::TDXSound sound;
        dx::WaveItem item = Constant(0, 0.1);
        for (std::size_t i = 0; i < item.Samples.size() / 2; ++i) {   // a ramp, so every sample counts
            const auto v = static_cast<int16_t>((i % 200) * 50);
            std::memcpy(&item.Samples[2 * i], &v, 2);
        }
        sound.Prepare({item});
        converted = sound.Converted(0);
        ASSERT_FALSE(converted.empty());
        RunFor(60);
        sound.Play(0);
        RunFor(250);
    }
    const std::vector<int16_t> out = disk.Samples();
    auto first = std::find_if(out.begin(), out.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, out.end()) << "nothing was played";
    const auto start = static_cast<std::size_t>(first - out.begin()) / 2 * 2;
    auto leading = std::find_if(converted.begin(), converted.end(), [](int16_t v) { return v != 0; });
    const auto skip = static_cast<std::size_t>(leading - converted.begin()) / 2 * 2;
    ASSERT_LE(start - skip + converted.size(), out.size());
    EXPECT_TRUE(std::equal(converted.begin(), converted.end(), out.begin() + static_cast<std::ptrdiff_t>(start - skip)));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(start - skip + converted.size()), out.end(),
                            [](int16_t v) { return v == 0; }));
}

// Item 0 lasts 600 ms and is started at 0, 150 and 300 ms. Without a limit the three sound
// together; with a limit of two the third start restarts the first copy.
TEST_F(EffectsTest, OverlappingStartsAddUpAndTheLimitRestartsTheOldestCopy)
{
    struct Case {
        int limit;
        double first, second, third;   // the level in thousands: three, two, one copies expected
    };
    for (const Case c : {Case{0, 3, 2, 1}, Case{2, 2, 2, 1}}) {
        DiskAudio recording;
        std::vector<uint64_t> at;
        {
            dx::TDXSound sound;
            NoteRate();
            sound.Prepare({Constant(1000, 0.6, c.limit), Constant(20000, 0.005)});
            RunFor(60);
            at = StartThrice(sound);
            RunFor(900);
        }
        const std::vector<int16_t> out = recording.Samples();
        // Where the click begins in the file tells where the frame count stands in it.
        const auto click = static_cast<uint64_t>(std::find_if(out.begin(), out.end(), [](int16_t v) { return v > 10000; }) - out.begin()) / 2;
        ASSERT_LT(click, out.size() / 2);
        const uint64_t offset = click - at[0];
        at.erase(at.begin());
        for (uint64_t& a : at)
            a += offset;
        const uint64_t d = Ms(600);
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        EXPECT_NEAR(Between(out, at[2], at[0] + d), 1000 * c.first, 30);
        EXPECT_NEAR(Between(out, at[0] + d, at[1] + d), 1000 * c.second, 30);
        EXPECT_NEAR(Between(out, at[1] + d, at[2] + d), 1000 * c.third, 30);
        EXPECT_NEAR(Between(out, at[2] + d, at[2] + d + Ms(150)), 0, 1);
    }
}

TEST_F(EffectsTest, ALoopedItemKeepsSoundingAndEveryBusyChannelGetsCompany)
{
    uint64_t from = 0;
    {
        dx::TDXSound sound;
        NoteRate();
        sound.Prepare({Constant(500, 0.05, 0, true), Constant(10, 2)});
        RunFor(60);
        from = dx::AudioDevice::FramesMixed();
        sound.Play(0);
        for (int i = 0; i < 40; ++i)
            sound.Play(1);
        EXPECT_GE(sound.Channels(), 41);
        RunFor(600);
    }
    const std::vector<int16_t> out = disk.Samples();
    for (uint64_t f = from + Ms(60); f + Ms(20) < from + Ms(550); f += Ms(20))
        ASSERT_NEAR(Level(out, f, f + Ms(20)), 500 + 40 * 10, 20) << "at " << f;
}

// Every PCM format that the reader takes, and the levels the output gets from it.
TEST_F(EffectsTest, EveryPcmFormatBecomesTheOutputsFormat)
{
    struct Case {
        const char* what;
        dx::WaveFormat format;
        std::vector<uint8_t> frame;   // repeated for a tenth of a second
        double level;
    };
    const std::vector<Case> cases = {
        {"8-bit 11025 Hz mono", {1, 1, 11025, 11025, 1, 8}, {0xC0}, 16384},
        {"16-bit 44100 Hz stereo", {1, 2, 44100, 176400, 4, 16}, {0xE8, 0x03, 0xE8, 0x03}, 1000},
        {"24-bit 48000 Hz mono", {1, 1, 48000, 144000, 3, 24}, {0x00, 0x00, 0x10}, 4096},
        {"32-bit float 22050 Hz mono", {3, 1, 22050, 88200, 4, 32}, {0x00, 0x00, 0x80, 0x3E}, 8192},
    };
    dx::TDXSound sound;
    for (const Case& c : cases) {
        dx::WaveItem item;
        item.HasFormat = true;
        item.Format = c.format;
        for (uint32_t i = 0; i < c.format.SamplesPerSec / 10; ++i)
            item.Samples.insert(item.Samples.end(), c.frame.begin(), c.frame.end());
        item.Samples.push_back(0x55);   // a partial frame at the end is left out
        sound.Prepare({item});
        const std::vector<int16_t> out = sound.Converted(0);
        ASSERT_NEAR(static_cast<double>(out.size()) / 2, dx::AudioDevice::Rate() / 10.0, 200) << c.what;
        const std::size_t middle = out.size() / 2 / 2 * 2;
        EXPECT_NEAR(out[middle], c.level, c.level / 100) << c.what;
        EXPECT_EQ(out[middle], out[middle + 1]) << c.what << ": both channels";
    }
    dx::WaveItem adpcm;
    adpcm.HasFormat = true;
    adpcm.Format = {2, 1, 22050, 11025, 512, 4};
    adpcm.Samples.assign(1024, 1);
    sound.Prepare({adpcm});
    EXPECT_TRUE(sound.Converted(0).empty()) << "a compressed item stays silent";
    sound.Play(0);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
