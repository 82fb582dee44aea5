/*
 * Loads the shipped level sets from the folder named by SYPANO_BIN_DIR and checks what the game
 * sees. Loading with the report on shows exactly one information box, naming both the level file
 * and its scoring file. Every level's word, right answer, points and block count lie in the ranges
 * the game plays. The first standard level reads back as written, converted from Windows-1250. A
 * message box hook records each box and answers OK at once, so no dialog waits for input.
 */
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "platform/rtl/cp1250.h"
#include "platform/vcl/application.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ShippedSetLoad : public testing::Test {
protected:
    void SetUp() override
    {
        const char* bin = std::getenv("SYPANO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        misc::ProgramDir = std::string(bin) + "/";
        vcl::SetMessageBoxHook([this](const vcl::MessageBoxRequest& box) {
            boxes.push_back(box);
            return vcl::IDOK;
        });
    }
    // Clearing the hook matters because it captures this fixture, whose boxes vector is gone after
    // the test.
    void TearDown() override { vcl::SetMessageBoxHook({}); }

    std::vector<vcl::MessageBoxRequest> boxes;
};

// The game loads each shipped set without a warning, with its scoring file, and every level
// carries a word it can lay out and at least one block.
TEST_F(ShippedSetLoad, EachSetLoadsCleanlyWithItsScoring)
{
    for (const char* set : {"new", "deti"}) {
        // Levels and LevelCount are global, so each set is loaded over the last one, and the
        // previous set's boxes are dropped first.
        boxes.clear();
        spravalevelu::LevelSetName = set;
        // Passing true makes the load report its result in a box; the other test passes false and
        // expects none.
        spravalevelu::LoadLevelSet(true);
        ASSERT_EQ(boxes.size(), 1u) << set;
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Informace"));
        const QString expected = QStringLiteral("Ze souboru \"%1.qvl\" bylo v pořádku načteno %2 úrovní.\r"
                                                "Dále byla ze souboru \"%1.qvlb\" načtena pravidla bodování.")
                                     .arg(set)
                                     .arg(spravalevelu::LevelCount);
        EXPECT_EQ(boxes[0].text, expected);
        ASSERT_GE(spravalevelu::LevelCount, 10);
        for (int L = 1; L <= spravalevelu::LevelCount; ++L) {
            const TLevel& level = spravalevelu::Levels[L];
            SCOPED_TRACE(std::string(set) + " level " + std::to_string(L));
            EXPECT_GE(level.LevelWord.size(), 1u);
            EXPECT_LE(level.LevelWord.size(), 12u);
            EXPECT_GE(level.Blocks, 1);
            EXPECT_GE(level.CorrectAnswer, 1);
            EXPECT_LE(level.CorrectAnswer, 4);
            EXPECT_LE(level.AnswerPoints, 999);
        }
    }
}

TEST_F(ShippedSetLoad, FirstStandardLevelReadsAsWritten)
{
    spravalevelu::LevelSetName = "new";
    spravalevelu::LoadLevelSet(false);
    const TLevel& first = spravalevelu::Levels[1];
    EXPECT_EQ(first.LevelWord, "MOTYL");
    // Question and answers are stored in Windows-1250, so they are converted before being compared
    // with UTF-8 text.
    EXPECT_EQ(rtl::Cp1250ToUtf8(first.Question), "Jak se nazývá vývojové stadium motýla mezi housenkou a dospělým motýlem?");
    EXPECT_EQ(rtl::Cp1250ToUtf8(first.Answer2), "Kukla");
    EXPECT_EQ(first.Answer4, "");
    EXPECT_EQ(first.CorrectAnswer, 2);
    EXPECT_EQ(first.AnswerPoints, 50);
    EXPECT_EQ(first.LevelBonus, 50); // the default PointsLevel -50, times level 1
    EXPECT_TRUE(boxes.empty());
}

} // namespace
