// The shipped picture and sound collections, read with the game's own lists: the items the
// game addresses, their sizes and patterns, and what the numbers and rows drawn on them need.
#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kKey = 0xFF00FF;
// Navy text (lightness 64) reads well on anything at least this light.
constexpr int kLight = 150;

std::string DataPath(const std::string& relative)
{
    const char* bin = std::getenv("SYPANO_BIN_DIR");
    return std::string(bin ? bin : ".") + "/data/" + relative;
}

int KeyPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == kKey;
    return count;
}

// The darkest pixel of the area, as QColor's lightness (0..255).
int DarkestLightness(const QImage& image, const QRect& area)
{
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, QColor(image.pixel(x, y)).lightness());
    return darkest;
}

class ShippedSkin : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { skin_.LoadFromFile(DataPath(std::string("skins/") + GetParam() + ".qvs")); }
    const dx::PictureItem& Item(int i) const { return skin_.Items(i); }
    dx::PictureList skin_;
};

TEST_P(ShippedSkin, HasTheSixItemsWithTheirSizesAndPatterns)
{
    ASSERT_EQ(skin_.Count(), 6);
    EXPECT_EQ(Item(0).Picture.size(), QSize(400, 300));
    EXPECT_EQ(Item(0).PatternCount(), 1);
    EXPECT_LE(Item(1).Picture.width(), 22) << "life icons stand 22 pixels apart";
    EXPECT_EQ(Item(1).Picture.height(), 19);
    for (int tiles : {2, 3}) {
        EXPECT_EQ(Item(tiles).PatternWidth, 15);
        EXPECT_EQ(Item(tiles).PatternHeight, 15);
        EXPECT_EQ(Item(tiles).PatternRect(0), QRect(0, 0, 15, 15));
    }
    EXPECT_EQ(Item(2).PatternCount(), 26);
    EXPECT_EQ(Item(3).PatternCount(), 12);
    EXPECT_EQ(Item(4).Picture.size(), QSize(12, 30));
    EXPECT_EQ(Item(5).Picture.size(), QSize(160, 300));
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Item(i).IsBitmap()) << i;
        EXPECT_TRUE(Item(i).Transparent) << i;
        EXPECT_EQ(Item(i).TransparentColor, kKey) << i;
    }
}

// A key-coloured pixel would leave a hole: the background, every tile and the mask over
// the unused columns are drawn whole; only the icon and the mark have keyed edges.
TEST_P(ShippedSkin, OpaquePicturesHaveNoKeyColouredPixel)
{
    for (int i : {0, 2, 3, 5})
        EXPECT_EQ(KeyPixels(Item(i).Picture, Item(i).Picture.rect()), 0) << "item " << i;
    for (int i : {1, 4}) {
        const QImage& p = Item(i).Picture;
        EXPECT_GT(KeyPixels(p, p.rect()), 0) << "item " << i << " has a keyed outline";
        EXPECT_LT(KeyPixels(p, p.rect()), p.width() * p.height() / 2) << "item " << i;
    }
}

// The game writes its numbers in navy: the panel behind each must be light.
TEST_P(ShippedSkin, NumbersStandOnLightPanels)
{
    struct Place { const char* what; QRect area; };
    const Place places[] = {
        {"Score", QRect(277, 124, 100, 16)}, {"BlocksLeft", QRect(277, 164, 100, 16)},
        {"CurrentLevel", QRect(326, 220, 60, 16)}, {"HighScore", QRect(277, 261, 100, 16)},
    };
    for (const auto& place : places)
        EXPECT_GE(DarkestLightness(Item(0).Picture, place.area), kLight) << place.what;
}

INSTANTIATE_TEST_SUITE_P(NewAndNight, ShippedSkin, ::testing::Values("new", "noc"));

TEST(ShippedSkins, NightLooksDifferent)
{
    dx::PictureList day, night;
    day.LoadFromFile(DataPath("skins/new.qvs"));
    night.LoadFromFile(DataPath("skins/noc.qvs"));
    const QColor dayField(day.Items(0).Picture.pixel(100, 150));
    const QColor nightField(night.Items(0).Picture.pixel(100, 150));
    const QColor dayWall(day.Items(0).Picture.pixel(10, 150));
    const QColor nightWall(night.Items(0).Picture.pixel(10, 150));
    EXPECT_GT(dayWall.lightness() - nightWall.lightness(), 60);
    EXPECT_NE(dayField.rgb(), nightField.rgb());
    EXPECT_NE(day.Items(2).Picture, night.Items(2).Picture);
}

TEST(ShippedScreen, TitleAndTopListBackground)
{
    dx::PictureList screen;
    screen.LoadFromFile(DataPath("screen.src"));
    ASSERT_GE(screen.Count(), 2);
    EXPECT_EQ(screen.Items(0).Picture.size(), QSize(300, 300));
    const dx::PictureItem& top = screen.Items(1);
    EXPECT_EQ(top.PictureClass, "TBitmap");
    ASSERT_EQ(top.Picture.size(), QSize(250, 300));

    // Rows of navy text from y 112 to 254 + 13, names from x 31 and scores from x 155.
    EXPECT_GE(DarkestLightness(top.Picture, QRect(31, 112, 119, 155)), kLight);
    EXPECT_GE(DarkestLightness(top.Picture, QRect(155, 112, 85, 155)), kLight);
    // The white "X" of the close button at (224, 0), 21 x 21, needs a dark, plain corner.
    const QRect corner(224, 0, 21, 21);
    int lightest = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            lightest = std::max(lightest, QColor(top.Picture.pixel(x, y)).lightness());
    EXPECT_LT(lightest, 80);
}

TEST(ShippedSounds, ElevenShortModestPcmWaves)
{
    dx::WaveList sounds;
    sounds.LoadFromFile(DataPath("sounds/sfx.qvs"));
    ASSERT_EQ(sounds.Count(), 11);
    for (int i = 0; i < sounds.Count(); ++i) {
        const dx::WaveItem& w = sounds.Items(i);
        ASSERT_TRUE(w.Playable()) << i;
        EXPECT_EQ(w.Format.FormatTag, 1) << i;
        EXPECT_EQ(w.Format.Channels, 1) << i;
        EXPECT_EQ(w.Format.SamplesPerSec, 22050u) << i;
        EXPECT_EQ(w.Format.BitsPerSample, 16) << i;
        EXPECT_FALSE(w.Looped) << i;
        EXPECT_GE(w.MaxPlayingCount, 1) << i;
        EXPECT_LE(w.MaxPlayingCount, 4) << i;
        const double seconds = w.Samples.size() / 2 / 22050.0;
        EXPECT_GE(seconds, 0.05) << i;
        EXPECT_LE(seconds, 2.5) << i;
        int peak = 0;
        for (size_t k = 0; k + 1 < w.Samples.size(); k += 2)
            peak = std::max(peak, std::abs(int(int16_t(w.Samples[k] | (w.Samples[k + 1] << 8)))));
        EXPECT_GT(peak, 3000) << i << " is audible";
        EXPECT_LT(peak, 26000) << i << " leaves headroom for overlapping effects";
        for (int j = 0; j < i; ++j)
            EXPECT_NE(w.Samples, sounds.Items(j).Samples) << i << " and " << j;
    }
}

// The programs that draw and synthesise the data write the same bytes on every run.
TEST(ShippedData, RebuildingGivesTheSameBytes)
{
    QTemporaryDir dir;
    for (const char* tool : {"SYPANO_ART_TOOL", "SYPANO_SFX_TOOL"}) {
        const char* program = std::getenv(tool);
        ASSERT_NE(program, nullptr) << tool;
        EXPECT_EQ(QProcess::execute(program, {"--out", dir.path()}), 0) << tool;
    }
    for (const char* file : {"screen.src", "skins/new.qvs", "skins/noc.qvs", "sounds/sfx.qvs"}) {
        QFile fresh(dir.filePath(file));
        QFile shipped(QString::fromStdString(DataPath(file)));
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly)) << file;
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << file;
        EXPECT_TRUE(fresh.readAll() == shipped.readAll()) << file;
    }
}

} // namespace
