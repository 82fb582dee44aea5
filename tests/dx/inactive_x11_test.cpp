/*
 * Checks on a real X display that once the application stops being active, TDXInput drops a key
 * held before and TDXTimer gives no tick, and that ticks come back when the window is activated
 * again. Window and application state arrive asynchronously, so each change is awaited with
 * WaitFor rather than assumed after one event turn.
 */
#include <gtest/gtest.h>

#include "platform/dx/dxinput.h"
#include "platform/dx/dxtimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTest>
#include <functional>
#include <vector>

// A real X window: the application becomes inactive when its only window goes away.
namespace {

// Runs the event loop in 10 ms steps until the condition holds or ms have passed, then returns the
// condition once more so a success on the last step still counts.
bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}

void Activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(InactiveApplication, GivesNoTicksAndDropsTheHeldKeys)
{
    QMainWindow window;
    window.resize(100, 80);
    dx::TDXInput input(&window);
    dx::TDXTimer timer;
    std::vector<int> lags;
    timer.OnTimer = [&](int lag) { lags.push_back(lag); };
    Activate(window);
    ASSERT_TRUE(WaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

    QTest::keyPress(window.windowHandle(), Qt::Key_J);
    ASSERT_TRUE(input.KeyHeld(74));
    window.hide();
    ASSERT_TRUE(WaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    EXPECT_FALSE(input.KeyHeld(74));

    // Enabled only after the application went inactive, so a tick from the 200 ms wait or from
    // TickNow would be one given while inactive.
    timer.SetEnabled(true);
    QTest::qWait(200);
    timer.TickNow();
    EXPECT_TRUE(lags.empty());

    Activate(window);
    EXPECT_TRUE(WaitFor([&] { return !lags.empty(); }));
    timer.SetEnabled(false);
}

} // namespace
