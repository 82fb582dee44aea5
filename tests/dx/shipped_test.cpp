// The shipped collection files load and hold what the game addresses in them.
#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Looks under SYPANO_BIN_DIR when it is set, and otherwise under the current directory, always in
// its data subfolder.
std::string DataFile(const std::string& name)
{
    const char* bin = std::getenv("SYPANO_BIN_DIR");
    return std::string(bin ? bin : ".") + "/data/" + name;
}

// ASSERT_TRUE returns from the enclosing function. The macro therefore ends the test with the
// message when the file has not been built, and works only in functions returning void.
#define REQUIRE_BUILT(path)                                                              \
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: the data build makes it";

} // namespace

TEST(ShippedFiles, BaseGraphics)
{
    const std::string path = DataFile("screen.src");
    REQUIRE_BUILT(path);
    dx::PictureList list;
    list.LoadFromFile(path);
    // Item 1 must be a 250×300 bitmap.
    ASSERT_GE(list.Count(), 2);
    EXPECT_FALSE(list.Items(0).Picture.isNull());
    EXPECT_TRUE(list.Items(1).IsBitmap());
    EXPECT_EQ(list.Items(1).Picture.size(), QSize(250, 300));
}

TEST(ShippedFiles, SkinGraphics)
{
    const std::string path = DataFile("skins/new.qvs");
    REQUIRE_BUILT(path);
    dx::PictureList list;
    list.LoadFromFile(path);
    ASSERT_GE(list.Count(), 6);
    // Item 0's first pattern spans 400×300 from the origin.
    EXPECT_EQ(list.Items(0).PatternRect(0), QRect(0, 0, 400, 300));
    EXPECT_GE(list.Items(1).PatternCount(), 1);
    EXPECT_GE(list.Items(2).PatternCount(), 26);
    EXPECT_GE(list.Items(3).PatternCount(), 12);
    // Items 2 and 3 are cut into 15×15 tiles.
    for (int tiles : {2, 3})
        EXPECT_EQ(list.Items(tiles).PatternRect(0).size(), QSize(15, 15)) << "item " << tiles;
    EXPECT_GE(list.Items(4).PatternCount(), 1);
    EXPECT_EQ(list.Items(5).PatternRect(0).width(), 160);
}

TEST(ShippedFiles, SoundEffects)
{
    const std::string path = DataFile("sounds/sfx.qvs");
    REQUIRE_BUILT(path);
    dx::WaveList list;
    list.LoadFromFile(path);
    ASSERT_GE(list.Count(), 11);
    // Each of the first 11 sound effects must be playable.
    for (int n = 0; n < 11; ++n)
        EXPECT_TRUE(list.Items(n).Playable()) << "sound effect " << n;
}
