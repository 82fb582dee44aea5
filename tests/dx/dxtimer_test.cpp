#include <gtest/gtest.h>

#include "platform/dx/dxtimer.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <vector>

namespace {

class FrameTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(80, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
        timer.OnTimer = [this](int lag) { lags.push_back(lag); };
    }

    QWidget window;
    dx::TDXTimer timer;
    std::vector<int> lags;
};

TEST_F(FrameTimer, TicksOnlyWhileEnabledAndNoMessageBoxIsOpen)
{
    timer.TickNow();
    EXPECT_TRUE(lags.empty()) << "disabled";

    timer.SetEnabled(true);
    timer.TickNow();
    EXPECT_EQ(lags.size(), 1u);

    vcl::SetMessageBoxHook([this](const vcl::MessageBoxRequest&) {
        timer.TickNow();
        return vcl::IDOK;
    });
    vcl::Application::MessageBox(QStringLiteral("Pozor"), QStringLiteral("Chyba"), vcl::MB_OK);
    vcl::SetMessageBoxHook({});
    EXPECT_EQ(lags.size(), 1u) << "ticked under a message box";

    timer.TickNow();
    EXPECT_EQ(lags.size(), 2u);
    timer.SetEnabled(false);
    timer.TickNow();
    timer.TickNow(true);
    EXPECT_EQ(lags.size(), 3u);
}

TEST_F(FrameTimer, LagCountsTheIntervalsSinceTheLastTick)
{
    timer.SetEnabled(true);
    timer.TickNow();
    QThread::msleep(130);   // no events: the timer cannot fire meanwhile
    timer.TickNow();
    timer.TickNow();
    ASSERT_EQ(lags.size(), 3u);
    EXPECT_GE(lags[0], 1);
    EXPECT_EQ(lags[1], 3);
    EXPECT_EQ(lags[2], 1);
}

TEST_F(FrameTimer, RunsInsideAModalLoopAndMeasuresItsRateOnceASecond)
{
    vcl::TForm modal;
    modal.setWindowTitle(QStringLiteral("TopList"));
    modal.SetClientSize(50, 50);
    timer.SetEnabled(true);
    EXPECT_EQ(timer.FrameRate(), 0);
    std::vector<int> ratesSeen;
    timer.OnTimer = [&](int lag) {
        lags.push_back(lag);
        ratesSeen.push_back(timer.FrameRate());
    };
    QTimer::singleShot(1150, &modal, [&] { modal.Close(); });
    modal.ShowModal();
    timer.SetEnabled(false);

    ASSERT_GE(ratesSeen.size(), 20u);
    EXPECT_EQ(ratesSeen[ratesSeen.size() / 2], 0) << "a rate before the first second";
    EXPECT_GE(timer.FrameRate(), 18);
    EXPECT_LE(timer.FrameRate(), 26);
}

// A menu of the main window runs the system's own loop: no tick while it is open, and the Qt
// timer stands still rather than waking up for nothing. The level goes on once it closes.
TEST_F(FrameTimer, StandsStillWhileAMenuOfTheMainWindowIsOpen)
{
    QMainWindow main;
    auto* menu = new vcl::TMainMenu(&main);
    vcl::TMenuItem* game = menu->AddSubmenu(QStringLiteral("&Hra"));
    game->AddItem(QStringLiteral("&Nová"));
    main.resize(200, 100);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    timer.SetEnabled(true);
    ASSERT_TRUE(timer.Running());

    QMenu* popup = game->Action()->menu();
    popup->popup(main.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(timer.Running());
    QTest::qWait(200);
    timer.TickNow();
    EXPECT_TRUE(lags.empty()) << "ticked under an open menu";

    popup->hide();
    EXPECT_TRUE(timer.Running());
    QTest::qWait(120);
    EXPECT_GE(lags.size(), 1u) << "no tick after the menu closed";
}

TEST_F(FrameTimer, QtTimerRunsOnlyWhileATickMayCome)
{
    EXPECT_FALSE(timer.Running());
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Running());
    bool runningUnderBox = true;
    vcl::SetMessageBoxHook([&](const vcl::MessageBoxRequest&) {
        runningUnderBox = timer.Running();
        return vcl::IDOK;
    });
    vcl::Application::MessageBox(QStringLiteral("Pozor"), QStringLiteral("Chyba"), vcl::MB_OK);
    vcl::SetMessageBoxHook({});
    EXPECT_FALSE(runningUnderBox);
    EXPECT_TRUE(timer.Running());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
}

// The ticks stand on a grid from the moment ticks may come. Ticks the owner passes over are
// not called but counted, as passed ticks and as frames; a wake-up calls the next tick of
// the grid; a call that lasts past the next tick's time passes nothing.
TEST_F(FrameTimer, PassedTicksStayOnTheGridAndCountAsFrames)
{
    int64_t now = 1000;
    timer.SetClockForTests([&] { return now; });
    struct Call {
        int64_t at;
        int lag;
        int passed;
    };
    std::vector<Call> calls;
    int pass = 0;
    int64_t lasting = 0;
    timer.OnTimer = [&](int lag) {
        calls.push_back({now, lag, timer.TakePassedTicks()});
        now += lasting;
        timer.PassTicks(pass);
    };
    auto runTo = [&](int64_t end) {
        for (; now < end;) {
            now = std::min(end, now + timer.MsToNextTick());
            timer.FireForTests();
        }
    };
    timer.SetEnabled(true);

    pass = 3;
    runTo(1200);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].at, 1040);
    EXPECT_EQ(calls[1].at, 1200);
    EXPECT_EQ(calls[1].lag, 4);
    EXPECT_EQ(calls[1].passed, 3);

    pass = 5;   // at 1200: 1240 to 1400 would pass
    runTo(1250);
    EXPECT_EQ(timer.PassedTicks(), 1);
    timer.Wake();
    runTo(1280);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].at, 1280) << "the next tick after the wake-up";
    EXPECT_EQ(calls[2].passed, 1);

    // A second of passed ticks measures the same rate as a second of calls.
    pass = 100;
    runTo(3300);
    timer.Wake();
    pass = 0;
    runTo(3320);
    EXPECT_EQ(timer.FrameRate(), 25);

    // A message box while ticks pass: those passed before it stay passed, and a new grid
    // starts when it closes.
    pass = 10;
    runTo(3400);
    const size_t before = calls.size();
    vcl::SetMessageBoxHook([&](const vcl::MessageBoxRequest&) {
        now = 3415;
        return vcl::IDOK;
    });
    vcl::Application::MessageBox(QStringLiteral("Pozor"), QStringLiteral("Chyba"), vcl::MB_OK);
    vcl::SetMessageBoxHook({});
    EXPECT_EQ(timer.PassedTicks(), 1) << "3400 passed";
    pass = 0;
    runTo(3455);
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().at, 3455);

    // A call that lasts 50 ms: the next tick comes at once, nothing passes.
    lasting = 50;
    pass = 5;
    runTo(3495);
    lasting = 0;
    timer.FireForTests();
    ASSERT_EQ(calls.size(), before + 3);
    EXPECT_EQ(calls.back().at, 3545);
    timer.SetEnabled(false);
}

} // namespace
