// What waits for the first window runs once a window is on the screen, not before. A process
// of its own, so no window was shown before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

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

TEST(FirstWindowTest, WorkWaitsForTheFirstWindow)
{
    int ran = 0;
    dx::AfterFirstWindowShown([&] { ++ran; });
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(ran, 0) << "ran with no window shown";

    QWidget window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(RunUntil([&] { return ran == 1; }, 2000)) << "never ran";

    dx::AfterFirstWindowShown([&] { ++ran; });   // once a window is shown: at the next turn
    EXPECT_TRUE(RunUntil([&] { return ran == 2; }, 500));
}

} // namespace
