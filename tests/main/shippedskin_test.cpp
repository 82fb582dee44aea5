// A frame drawn with the skin the game ships: everything a change of state draws lands inside
// the place the layout gives it.
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <cstring>

#include "game/main.h"
#include "game/misc.h"
#include "platform/rtl/cp1250.h"
#include "platform/vr/matrix.h"
#include "tests/support/gamefixture.h"

namespace {

// The shipped skin files from SYPANO_BIN_DIR are copied over the standard ones before start-up. A
// new game is then started with the timer stopped, so frames change only when a test calls Render.
class ShippedSkinTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        const char* bin = std::getenv("SYPANO_BIN_DIR");
        // If the variable is unset, the prefix is empty and the path becomes "/data/skins/". In
        // that case the files are normally absent and the test is skipped.
        const QString skins = QString::fromUtf8(bin ? bin : "") + QStringLiteral("/data/skins/");
        if (!QFile::exists(skins + "new.qvs") || !QFile::exists(skins + "new.qvt"))
            GTEST_SKIP() << "the shipped skin is not built";
        WriteStandardData();
        for (const char* file : {"new.qvs", "new.qvt"}) {
            const QString target = QString::fromStdString(Dir() + "data/skins/") + file;
            // The target is removed first because QFile::copy does not overwrite an existing file.
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(skins + file, target));
        }
        StartUp();
        NewGame();
        // The timer is stopped, so only the explicit Tick in Render draws, and two frames differ
        // only by the state the test changed.
        frmMain->DXTimer->SetEnabled(false);
    }

    // Returns the size of the first pattern of a picture item, which is the area that item covers
    // when drawn.
    QSize ItemSize(int item) const { return frmMain->DXImageListGame.Items(item).PatternRect(0).size(); }

    QImage Render()
    {
        Tick();
        // copy() detaches the image, so a later Render cannot change a frame already held.
        return Frame().copy();
    }
};

} // namespace

// The shipped message file holds the source's lines in the game's code page and key.
TEST_F(ShippedSkinTest, TheFirstShippedMessageIsTheSourcesFirstLine)
{
    const char* source = std::getenv("SYPANO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    QFile file(QString::fromUtf8(source) + QStringLiteral("/assets/skintexts/new.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string first = file.readLine().trimmed().toStdString();
    // The first line of the source file is trimmed, converted to the game's code page and compared
    // with the strip's first message.
    EXPECT_EQ(frmMain->mtrxText->Text(), rtl::Utf8ToCp1250(first));
}

// A frame is drawn before and after seven state changes. Every pixel in the 400x300 area is then
// compared. Each changed pixel must lie in one of the listed places, and each place must contain
// at least one changed pixel.
TEST_F(ShippedSkinTest, EachChangeDrawsOnlyAtItsPlace)
{
    ASSERT_GE(frmMain->DXImageListGame.Count(), 6);
    misc::CurrentWord = "KOCK ";
    misc::CurrentWordLen = 5;
    std::memset(misc::Board, 0, sizeof misc::Board);
    std::memset(misc::LeftBin, 0, sizeof misc::LeftBin);
    std::memset(misc::RightBin, 0, sizeof misc::RightBin);
    misc::LeftBinClosed = misc::RightBinClosed = false;
    misc::FallingBlock = misc::TFallingBlock{'A' - 64, 9, 0};
    misc::Lives = 1;
    misc::Score = 0;
    const QImage before = Render();

    // A is 15*7 = 105. The word's first column starts at A + 42 = 147, and its fifth letter is
    // 4*15 further on, at x = 207.
    const int A = 15 * 7;
    misc::CurrentWord = "KOCKA";
    misc::Board[8][17] = 'X' - 64;
    misc::LeftBin[0] = misc::bkGold;
    misc::RightBin[2] = 'M' - 64;
    misc::LeftBinClosed = true;
    misc::Lives = 2;
    misc::Score = 12345;
    const QImage after = Render();

    // The places are frame rectangles. A pixel inside two overlapping places counts toward both,
    // and counts as stray only if it is in none.
    const std::vector<QRect> places = {
        QRect(QPoint(A + 42 + 60, 275), QSize(15, 15)),    // the word's last letter
        QRect(QPoint(42 + 15 * 8, 15 * 17), QSize(15, 15)),
        QRect(QPoint(A + 16, 226), QSize(15, 15)),
        QRect(QPoint(233, 226 - 30), QSize(15, 15)),
        QRect(QPoint(A + 32, 60), ItemSize(4)),
        QRect(QPoint(297, 200), ItemSize(1)),
        QRect(QPoint(277, 124), QSize(400 - 277, 20)),
    };
    std::vector<int> changedIn(places.size(), 0);
    int stray = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            bool placed = false;
            for (size_t i = 0; i < places.size(); ++i)
                if (places[i].contains(x, y)) {
                    ++changedIn[i];
                    placed = true;
                }
            stray += !placed;
        }
    EXPECT_EQ(stray, 0) << "pixels changed outside the layout's places";
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_GT(changedIn[i], 0) << "nothing drawn at place " << i;
}

// The mask ends where the word's first column begins: its opaque pixels lie in the frame
// exactly 160 pixels left of that column.
TEST_F(ShippedSkinTest, TheMaskStandsLeftOfTheWordsFirstColumn)
{
    ASSERT_GE(frmMain->DXImageListGame.Count(), 6);
    misc::CurrentWord = "KOCKA";
    misc::CurrentWordLen = 5;
    std::memset(misc::Board, 0, sizeof misc::Board);
    std::memset(misc::LeftBin, 0, sizeof misc::LeftBin);
    misc::LeftBinClosed = false;
    misc::FallingBlock = misc::TFallingBlock{'A' - 64, 9, 0};
    const QImage frame = Render();

    const dx::PictureItem& mask = frmMain->DXImageListGame.Items(5);
    const QRect pattern = mask.PatternRect(0);
    // TransparentColor holds blue in its high byte and red in its low byte, as the qRgb conversion
    // below shows. Values above 24 bits are rejected as not a plain colour.
    const uint32_t bgr = mask.TransparentColor;
    ASSERT_LT(bgr, 0x01000000u) << "a plain colour key";
    const QRgb key = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    // left = 105 + 42 - 160 = -13. The mask's first 13 pattern columns fall left of the frame and
    // are skipped below. Only rows that are inside both the pattern and the first 270 frame rows
    // are compared.
    const int left = 15 * 7 + 42 - 160;
    int compared = 0, equal = 0;
    for (int y = 0; y < std::min(pattern.height(), 270); ++y)
        for (int x = 0; x < pattern.width(); ++x) {
            const QRgb p = mask.Picture.pixel(pattern.x() + x, pattern.y() + y);
            // Pixels that match the transparent key are not drawn, so they are skipped, as are
            // those outside the frame on the left.
            if ((mask.Transparent && (p & 0xFFFFFF) == (key & 0xFFFFFF)) || left + x < 0)
                continue;
            ++compared;
            // Only RGB is compared; the alpha of the frame and of the picture are ignored.
            equal += (frame.pixel(left + x, y) & 0xFFFFFF) == (p & 0xFFFFFF);
        }
    ASSERT_GT(compared, 0);
    EXPECT_EQ(equal, compared);
}
