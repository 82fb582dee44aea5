/*
 * Tests the fixed-size scoring record. The defaults encode to a known byte layout, and decoding
 * reads signed bytes, little-endian 16-bit fields and the padding byte, then encodes them back
 * unchanged. The file reader and writer round-trip a record and ignore bytes past it. A short,
 * empty or missing file raises EInOutError with its own message.
 */
#include "platform/rtl/errors.h"
#include "shared/levelscoring.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::array<uint8_t, LevelScoringSize>;

// The built-in defaults, little-endian: -10 is F6, -50 is CE FF.
constexpr Bytes DefaultBytes = {1, 10, 20, 30, 10, 20, 30, 0xF6, 0xCE, 0xFF, 0xF6, 0, 200, 0, 100, 0, 50, 0};

TEST(LevelScoring, DefaultsEncodeToTheFileLayout)
{
    EXPECT_EQ(EncodeLevelScoring(TLevelScoring{}), DefaultBytes);
}

TEST(LevelScoring, DecodesSignedAndWideFieldsAndKeepsThePadding)
{
    // Each byte is chosen to show its field's sign and width: 0x80 reads as -128 in the signed
    // first field but 255 stays 255 in the next one, and 0x34 0x12 reads as 0x1234, low byte
    // first.
    const Bytes bytes = {0x80, 255, 0, 7, 1, 2, 3, 0x7F, 0x18, 0xFC, 0xFF, 0xAB, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80};
    const TLevelScoring s = DecodeLevelScoring(bytes);
    EXPECT_EQ(s.PointsPerBlock, -128);
    EXPECT_EQ(s.PointsBtoB, 255);
    EXPECT_EQ(s.PointsAtoB, 0);
    EXPECT_EQ(s.PointsBtoA, 7);
    EXPECT_EQ(s.PointsB1, 1);
    EXPECT_EQ(s.PointsB2, 2);
    EXPECT_EQ(s.PointsB3, 3);
    EXPECT_EQ(s.PointsBA, 127);
    EXPECT_EQ(s.PointsLevel, -1000);
    EXPECT_EQ(s.PointsRocket, -1);
    EXPECT_EQ(s.Padding, 0xAB);
    EXPECT_EQ(s.PointsGold, 65535);
    EXPECT_EQ(s.PointsSilver, 0x1234);
    EXPECT_EQ(s.PointsBronze, 0x8000);
    // Encoding the decoded record gives back every byte, the padding included.
    EXPECT_EQ(EncodeLevelScoring(s), bytes);
}

TEST(LevelScoringFile, RoundTripsAndIgnoresBytesBeyondTheRecord)
{
    TempFolder dir;
    TLevelScoring written;
    written.PointsLevel = 100;
    // A non-zero padding shows that the file keeps that byte too.
    written.Padding = 0x5A;
    WriteLevelScoringFile(dir.Path("set.qvlb"), written);
    EXPECT_EQ(EncodeLevelScoring(ReadLevelScoringFile(dir.Path("set.qvlb"))), EncodeLevelScoring(written));

    std::string longer(reinterpret_cast<const char*>(DefaultBytes.data()), DefaultBytes.size());
    longer += "trailing bytes";
    EXPECT_EQ(EncodeLevelScoring(ReadLevelScoringFile(dir.Write("long.qvlb", longer))), DefaultBytes);
}

TEST(LevelScoringFile, ShortOrMissingFileRaisesItsIOError)
{
    TempFolder dir;
    // Seventeen bytes is one short of the 18-byte record, so the short file fails the same way as
    // the empty one, while a missing file has its own text.
    const std::pair<std::string, std::string> cases[] = {
        {dir.Write("short.qvlb", std::string(17, '\1')), "Read beyond end of file"},
        {dir.Write("empty.qvlb", ""), "Read beyond end of file"},
        {dir.Path("missing.qvlb"), "File not found"},
    };
    for (const auto& [path, text] : cases) {
        try {
            ReadLevelScoringFile(path);
            ADD_FAILURE() << "read " << path;
        } catch (const rtl::EInOutError& e) {
            EXPECT_EQ(e.what(), text) << path;
        }
    }
}

} // namespace
