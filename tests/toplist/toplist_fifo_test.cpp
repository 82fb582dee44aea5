// The top list's file turned into a named pipe after the game looked for it: the read at
// start-up refuses it at once, and start-up goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/toplist.h"
#include "platform/rtl/filesteps.h"
#include "tests/support/gamefixture.h"
#include "tests/support/namedpipe.h"

TEST(TopListPipe, APipeInTheFilesPlaceIsRefusedAtOnce)
{
    fixture::ClearBoxes();
    fixture::GiveBaseGraphics();
    const std::string path = toplist::TopListPath();
    std::ofstream(path, std::ios::binary) << std::string(280, '\x01');
    bool swapped = false;
    rtl::SetFileStepHook([&](rtl::FileStep step, const std::string& p) {
        const bool open = step == rtl::FileStep::OpenReadWrite || step == rtl::FileStep::OpenReadOnly;
        if (open && p == path && !swapped) {
            swapped = true;
            std::filesystem::remove(p);
            EXPECT_TRUE(MakeNamedPipe(p));
        }
        return 0;
    });
    std::unique_ptr<TfrmTopList> window;
    EXPECT_TRUE(ReturnsAtOnce(path, [&] { window = std::make_unique<TfrmTopList>(); }));
    rtl::SetFileStepHook({});
    EXPECT_TRUE(swapped);
    ASSERT_EQ(fixture::Boxes.size(), 1u);
    EXPECT_EQ(fixture::Boxes[0].text, QStringLiteral("File access denied."));
    window.reset();
    std::filesystem::remove(path);
}
