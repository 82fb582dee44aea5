// The sound output sleeps while nothing sounds: an effect or a play wakes it, and what they
// start is heard at once on the woken output, recorded by SDL's disk driver.
#include <gtest/gtest.h>

#include "platform/dx/dxsound.h"
#include "platform/dx/mediaplayer.h"
#include "tests/sound/diskaudio.h"
#include "tests/support/midifixture.h"

namespace {

uint64_t Ms(int ms)
{
    return static_cast<uint64_t>(ms) * dx::AudioDevice::kRate / 1000;
}

// A mono item of one constant value, 16-bit at 22050 Hz, as the shipped effects are.
dx::WaveItem Constant(int16_t value, double seconds)
{
    dx::WaveItem item;
    item.HasFormat = true;
    item.Format = {1, 1, 22050, 44100, 2, 16};
    const auto bits = static_cast<uint16_t>(value);
    for (int i = 0; i < static_cast<int>(seconds * 22050); ++i)
        item.Samples.insert(item.Samples.end(), {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)});
    return item;
}

bool Asleep()
{
    return !dx::AudioDevice::IsAwake();
}

// The output watches for silence with a timer, which needs the application's event loop.
class OutputSleepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "output_sleep_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    void SetUp() override { dx::AudioDevice::SetSleepAfterMsForTests(100); }
    void TearDown() override { dx::AudioDevice::SetSleepAfterMsForTests(0); }
};

// From the start, and again once an effect has died away for the wait, the output sleeps. An
// effect started then wakes it, and the woken output's first buffer holds it.
TEST_F(OutputSleepTest, AnEffectStartedFromSilenceIsHeardAtOnce)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "never woken before" : "woken and asleep again");
        DiskAudio recording;
        {
            dx::TDXSound sound;
            sound.Prepare({Constant(3000, 0.05)});
            RunFor(60);
            ASSERT_TRUE(Asleep());
            if (round == 1) {
                sound.Play(0);
                ASSERT_TRUE(RunUntil(Asleep, 1000)) << "never slept";
            }
            sound.Play(0);
            EXPECT_TRUE(dx::AudioDevice::IsAwake());
            RunFor(80);
            EXPECT_TRUE(dx::AudioDevice::IsAwake()) << "asleep too soon after the effect";
            EXPECT_TRUE(RunUntil(Asleep, 1000)) << "awake in the silence";
        }
        // The disk driver starts its file anew when the device opens.
        const std::vector<int16_t> out = recording.Samples();
        const auto first = static_cast<uint64_t>(
            std::find_if(out.begin(), out.end(), [](int16_t v) { return v != 0; }) - out.begin()) / 2;
        ASSERT_LT(first, out.size() / 2) << "nothing was played";
        EXPECT_LT(first, Ms(25)) << "the effect came late";
        EXPECT_NEAR(Level(out, first + Ms(5), first + Ms(45)), 3000, 30);
    }
}

// Music keeps the output awake while it plays; stopped, it lets it sleep, and the same file
// plays again on the woken output, whose end is reported as before.
TEST_F(OutputSleepTest, MusicKeepsTheOutputAwakeAndPlaysAgainAfterItSlept)
{
    TempFolder folder;
    const std::vector<uint8_t> bytes = ShortMidi(0.6, 72, 0.5);
    DiskAudio recording;
    dx::TMediaPlayer player;
    int ends = 0;
    player.OnNotify = [&] { ++ends; };
    player.FileName = folder.Write("short.mid", std::string(bytes.begin(), bytes.end()));
    player.Open();
    player.Play();
    RunFor(300);
    EXPECT_TRUE(dx::AudioDevice::IsAwake()) << "asleep while the music plays";
    player.Stop();
    EXPECT_TRUE(RunUntil(Asleep, 1000)) << "awake after the stop";
    EXPECT_EQ(ends, 1);
    player.Play();
    EXPECT_EQ(player.Mode(), dx::TMPModes::mpPlaying);
    RunFor(200);
    EXPECT_TRUE(dx::AudioDevice::IsAwake());
    const std::vector<int16_t> out = recording.Samples();
    EXPECT_GT(Level(out, 0, out.size() / 2), 10) << "silent after waking";
    EXPECT_TRUE(RunUntil([&] { return ends == 2; }, 2000)) << "the end of the play on the woken output";
    EXPECT_EQ(player.Mode(), dx::TMPModes::mpStopped);
}

} // namespace
