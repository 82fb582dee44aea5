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

} // namespace
