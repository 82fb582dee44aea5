// The wave list: items and their RIFF WAVE data, and handing plays to the sound output.
#include "tests/support/collectionfixture.h"

#include "platform/dx/wavelist.h"
#include "platform/rtl/errors.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// Wraps the given items in a DXWaveList1 wave collection stream, copying each item's bytes raw
// into its own list entry; the three End calls close the list and the levels around it.
ByteVec WaveFile(const std::vector<Stream>& items)
{
    Stream s = Holder("TWaveCollectionComponent", "DXWaveList1");
    s.BeginList();
    for (const Stream& item : items)
        s.Item().Raw(item.b).End();
    s.End().End().End();
    return s.b;
}

// An item with only a Wave.WAVE block holding the given RIFF image, so its name, loop flag and
// play count keep their defaults.
Stream WaveItem(const ByteVec& riff)
{
    Stream s;
    s.Block("Wave.WAVE", riff);
    return s;
}

// Stands in for the sound output, keeping the item count of each Prepare call and the index of
// each Play call, in order.
class RecordingOutput : public dx::WaveOutput {
public:
    void Prepare(const std::vector<dx::WaveItem>& items) override { prepared.push_back(items.size()); }
    void Play(int index) override { played.push_back(index); }
    std::vector<std::size_t> prepared;
    std::vector<int> played;
};

} // namespace

TEST(WaveList, ReadsItemsAndWalksTheChunks)
{
    const ByteVec samples{1, 2, 3, 4};
    Stream first;
    first.Text("Name", "hit").Bool("looped", true).Int8("MaxPlayingCount", 2);
    // The five-byte LIST body is odd, so its chunk ends in a pad byte that the reader steps over
    // to reach data.
    first.Raw(WaveItem(Riff(Chunk("fmt ", FmtPcm()) + Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})
                            + Chunk("data", samples))).b);
    // Here the odd three-byte junk chunk has no pad byte, and data is still found right after it.
    Stream unpadded = WaveItem(Riff(Chunk("fmt ", FmtPcm()) + Chunk("junk", {7, 7, 7}, false)
                                    + Chunk("data", {9, 8, 7}, false)));
    // A lone negative MaxPlayingCount with no wave block comes back as 0, and the item is not
    // playable.
    Stream negative;
    negative.Int8("MaxPlayingCount", -3);
    Folder folder;
    dx::WaveList list;
    list.LoadFromFile(folder.Write("sfx.qvs", WaveFile({first, unpadded, negative})));
    ASSERT_EQ(list.Count(), 3);
    const dx::WaveItem& a = list.Items(0);
    EXPECT_EQ(a.Name, "hit");
    EXPECT_TRUE(a.Looped);
    EXPECT_EQ(a.MaxPlayingCount, 2);
    EXPECT_TRUE(a.HasFormat);
    EXPECT_EQ(a.Format.FormatTag, 1);
    EXPECT_EQ(a.Format.Channels, 1);
    EXPECT_EQ(a.Format.SamplesPerSec, 22050u);
    // FmtPcm is mono 16-bit at 22050 Hz, so BlockAlign is 1 channel × 2 bytes and 22050 × 2 =
    // 44100 bytes a second.
    EXPECT_EQ(a.Format.AvgBytesPerSec, 44100u);
    EXPECT_EQ(a.Format.BlockAlign, 2);
    EXPECT_EQ(a.Format.BitsPerSample, 16);
    EXPECT_EQ(a.Samples, samples);
    EXPECT_TRUE(a.Playable());
    // The whole RIFF image is kept: a 12-byte header, fmt 8 + 16 = 24, LIST 8 + 5 + 1 pad = 14,
    // and data 8 + 4 = 12.
    EXPECT_EQ(a.Riff.size(), 12 + 24 + 14 + 12u);
    EXPECT_EQ(list.Items(1).Samples, (ByteVec{9, 8, 7}));
    EXPECT_EQ(list.Items(2).MaxPlayingCount, 0);
    EXPECT_FALSE(list.Items(2).Playable());
}

TEST(WaveList, PlaysThroughTheOutputOnlyWhatCanSound)
{
    Folder folder;
    const std::string path = folder.Write("sfx.qvs", WaveFile({
        WaveItem(Riff(Chunk("fmt ", FmtPcm()) + Chunk("data", {1, 2}))),
        WaveItem(Riff(Chunk("fmt ", FmtPcm()))),          // no samples
        WaveItem(Riff(Chunk("data", {1, 2}))),            // no format
    }));
    dx::WaveList list;
    list.LoadFromFile(path);
    list.Play(0);   // no output: nothing happens
    RecordingOutput output;
    list.SetOutput(&output);
    // Attaching the output prepares all three loaded items in one call, playable or not.
    EXPECT_EQ(output.prepared, (std::vector<std::size_t>{3}));
    list.Play(0);
    list.Play(1);
    list.Play(2);
    // Only item 0 has both a format and samples, so the other two plays never reach the output.
    EXPECT_EQ(output.played, (std::vector<int>{0}));
    EXPECT_THROW(list.Play(3), rtl::EListError);
    // Loading again while the output is attached prepares the new items at once.
    list.LoadFromFile(path);
    EXPECT_EQ(output.prepared, (std::vector<std::size_t>{3, 3}));
    list.SetOutput(nullptr);
    list.Play(0);
    EXPECT_EQ(output.played.size(), 1u);
}
