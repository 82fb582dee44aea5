// The music's synthesiser, rendered directly: a play sounds the same whatever played on the
// synthesiser before it, it fades out and ends when it should, and bytes FluidSynth cannot
// play end at once in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dx/audiodevice.h"
#include "platform/dx/fluidsynthlib.h"
#include "platform/dx/musicsynth.h"
#include "tests/support/midifixture.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;
constexpr int kOrgan = 19;   // a held note that does not die away by itself

std::unique_ptr<dx::MusicSynth> NewSynth()
{
    std::string error;
    const dx::fluid::Api* api = dx::fluid::Load(error);
    EXPECT_NE(api, nullptr) << error;
    if (!api)
        return nullptr;
    auto synth = std::make_unique<dx::MusicSynth>(*api, dx::MusicSynth::Settings{kRate, 256, true},
                                                  dx::AudioDevice::SoundFont());
    EXPECT_TRUE(synth->FontLoaded()) << dx::AudioDevice::SoundFont();
    return synth;
}

struct Rendered {
    std::vector<int16_t> samples;   // left and right
    int endBlock = -1;              // the block in which the play ended
};

Rendered RenderBlocks(dx::MusicSynth& synth, int blocks)
{
    Rendered r;
    std::vector<int16_t> block(2 * kBlock, 1234);   // not silence: what is left over must be written
    for (int b = 0; b < blocks; ++b) {
        if (synth.Render(block.data(), kBlock) && r.endBlock < 0)
            r.endBlock = b;
        r.samples.insert(r.samples.end(), block.begin(), block.end());
    }
    return r;
}

double MeanAbs(const std::vector<int16_t>& s, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += std::abs(s[i]);
    return to > from ? sum / static_cast<double>(to - from) : 0;
}

uint64_t Frames(double seconds)
{
    return static_cast<uint64_t>(seconds * kRate);
}

// What sounded before, cut off while its organ chord held (its reverb full), played to its end,
// or nothing, leaves no trace in the next play: same samples but for FluidSynth's dither.
TEST(MusicSynthTest, APlaySoundsTheSameWhateverPlayedBefore)
{
    const std::vector<uint8_t> track = ShortMidi(1.0, 72, 0.5);
    const std::vector<uint8_t> before = ShortMidi(3.0, 48, 3.0, kOrgan);
    auto alone = NewSynth();
    ASSERT_TRUE(alone);
    ASSERT_TRUE(alone->Start(track, Frames(1.0), Frames(0.2)));
    const Rendered reference = RenderBlocks(*alone, 60);
    ASSERT_GT(MeanAbs(reference.samples, 0, reference.samples.size()), 50) << "the track sounds";

    struct Case {
        const char* what;
        int blocksBefore;        // of `before`, on the same synthesiser
        bool cutOff;             // started while `before` still plays
    };
    const std::vector<Case> cases = {
        {"cut off while it sounds", 40, true},
        {"played to its end", 200, false},
        {"halted", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto synth = NewSynth();
        ASSERT_TRUE(synth->Start(before, Frames(3.0), Frames(0.2)));
        const Rendered first = RenderBlocks(*synth, c.blocksBefore);
        EXPECT_EQ(first.endBlock >= 0, c.blocksBefore == 200);
        if (!c.cutOff)
            synth->Halt();
        ASSERT_TRUE(synth->Start(track, Frames(1.0), Frames(0.2)));
        const Rendered next = RenderBlocks(*synth, 60);
        EXPECT_EQ(next.endBlock, reference.endBlock);
        int worst = 0;
        for (std::size_t i = 0; i < next.samples.size(); ++i)
            worst = std::max(worst, std::abs(next.samples[i] - reference.samples[i]));
        EXPECT_LE(worst, 2);
    }
}

// A play sounds for its frames, fades out over the fade and is then over: its block reports the
// end and everything after it is silence. One whose notes have died away before its frames are
// up ends then; bytes FluidSynth cannot play end in the first block.
TEST(MusicSynthTest, APlayEndsAfterItsFadeOrWhenNothingIsLeftToSound)
{
    auto synth = NewSynth();
    ASSERT_TRUE(synth);
    const uint64_t length = Frames(0.5), fade = Frames(0.2);
    ASSERT_TRUE(synth->Start(ShortMidi(2.0, 60, 2.0, kOrgan), length, fade));   // still held at the end
    const Rendered held = RenderBlocks(*synth, 40);
    EXPECT_EQ(static_cast<uint64_t>(held.endBlock), (length + fade - 1) / kBlock);
    const std::size_t fadeStart = 2 * length, fadeMiddle = 2 * (length + fade / 2), fadeEnd = 2 * (length + fade);
    const double full = MeanAbs(held.samples, fadeStart - 2 * Frames(0.1), fadeStart);
    EXPECT_GT(full, 100);
    EXPECT_GT(MeanAbs(held.samples, fadeStart, fadeMiddle), full * 0.5);
    EXPECT_LT(MeanAbs(held.samples, fadeMiddle, fadeEnd), full * 0.5);
    EXPECT_EQ(MeanAbs(held.samples, fadeEnd, held.samples.size()), 0) << "silence after the end";
    EXPECT_FALSE(synth->Playing());

    ASSERT_TRUE(synth->Start(ShortMidi(0.3, 72, 0.2), Frames(10), fade));
    const Rendered died = RenderBlocks(*synth, 400);
    ASSERT_GE(died.endBlock, 0) << "never ended";
    EXPECT_LT(died.endBlock * kBlock, kRate * 4) << "the release has died away long before 10 s";

    const std::vector<uint8_t> garbage = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0, 'X', 'X'};
    if (synth->Start(garbage, Frames(1), fade)) {
        const Rendered silent = RenderBlocks(*synth, 3);
        EXPECT_EQ(silent.endBlock, 0);
        EXPECT_LE(*std::max_element(silent.samples.begin(), silent.samples.end()), 1) << "at most the dither";
    }
}

} // namespace
