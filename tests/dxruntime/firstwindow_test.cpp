// What waits for the first window: it runs once a window is on the screen, not before, and
// the wave list's chunks are made then. A process of its own, so no window was shown before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "platform/dx/dxsound.h"
#include "platform/dx/firstwindow.h"

namespace {

bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(FirstWindowTest, WorkWaitsForTheFirstWindowAndTheEffectsAreMadeReadyThen)
{
    dx::TDXSound sound;
    dx::WaveItem item;
    item.HasFormat = true;
    item.Format = {1, 1, 22050, 44100, 2, 16};
    item.Samples.assign(4410, 0x10);
    sound.Prepare({item});
    int ran = 0;
    dx::AfterFirstWindowShown([&] { ++ran; });
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(ran, 0) << "ran with no window shown";
    EXPECT_FALSE(sound.ChunksMade());

    QWidget window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(RunUntil([&] { return ran == 1; }, 2000)) << "never ran";
    EXPECT_TRUE(sound.ChunksMade());
    EXPECT_EQ(sound.Converted(0).size(), 2u * 2 * 2205);

    dx::AfterFirstWindowShown([&] { ++ran; });   // once a window is shown: at the next turn
    EXPECT_TRUE(RunUntil([&] { return ran == 2; }, 500));
}

} // namespace
