// The choice of a track: a reseed, one draw, only a byte of it, then the player's three steps.
#include "tests/misc/rules_fixture.h"

namespace {

// A seed whose next draw below `k` gives `value`.
uint32_t SeedDrawing(uint32_t k, uint32_t value)
{
    for (uint32_t seed = 0;; ++seed) {
        rtl::RandSeed = seed;
        if (rtl::Random(k) == value)
            return seed;
    }
}

class MusicChoiceTest : public RulesTest {
protected:
    void TearDown() override
    {
        misc::MusicFiles.clear();
        misc::ProgramDir.clear();
        RulesTest::TearDown();
    }
};

// With more than 256 names a draw of 256 or more wraps to the first names; the last names can
// never be chosen.
TEST_F(MusicChoiceTest, AReseededDrawKeepsOneByteOfTheIndex)
{
    misc::ProgramDir = "/hra/";
    struct Case {
        uint32_t files;
        uint32_t drawn;
        std::size_t played;
    };
    for (const Case c : {Case{3, 2, 2}, Case{300, 34, 34}, Case{300, 255, 255}, Case{300, 256, 0}, Case{300, 290, 34},
                         Case{1, 0, 0}}) {
        misc::MusicFiles.clear();
        for (uint32_t i = 0; i < c.files; ++i)
            misc::MusicFiles.push_back("track" + std::to_string(i) + ".mid");
        const uint32_t seed = SeedDrawing(c.files, c.drawn);
        int reseeds = 0;
        rtl::SetReseedSource([&] {
            ++reseeds;
            return seed;
        });
        rtl::RandSeed = seed + 1;   // what was there before is not used
        calls::record.player.clear();
        misc::PlayRandomMusic();
        EXPECT_EQ(reseeds, 1);
        EXPECT_EQ(calls::record.player,
                  (std::vector<std::string>{"SetMediaPlayerFileName /hra/data/music/" + misc::MusicFiles[c.played],
                                            "OpenMediaPlayer", "PlayMediaPlayer"}))
            << c.files << " files, drawn " << c.drawn;
    }
}

} // namespace
