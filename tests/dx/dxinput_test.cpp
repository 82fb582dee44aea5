#include <gtest/gtest.h>

#include "platform/dx/dxinput.h"
#include "platform/dx/joystick.h"
#include "tests/support/tempfolder.h"
#include "tests/support/virtualstick.h"

#include <QAction>
#include <QMainWindow>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <QtTest/qtestkeyboard.h>

namespace {

class KeyboardInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A key bound to a shortcut, as L is to the level-set chooser.
        auto* chooser = new QAction(&main);
        chooser->setShortcut(QKeySequence(Qt::Key_L));
        QObject::connect(chooser, &QAction::triggered, [this] { ++shortcutFired; });
        main.addAction(chooser);
        main.resize(100, 80);
        Activate(main);
    }

    static void Activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWindow* to = nullptr)
    {
        QTest::keyPress(to ? to : main.windowHandle(), key, modifiers);
    }
    void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWindow* to = nullptr)
    {
        QTest::keyRelease(to ? to : main.windowHandle(), key, modifiers);
    }

    std::bitset<36> Polled()
    {
        input.Poll();
        return input.States();
    }

    QMainWindow main;
    dx::TDXInput input{&main};
    int shortcutFired = 0;
};

std::bitset<36> Only(dx::TDXInputState state)
{
    std::bitset<36> bits;
    bits[state] = true;
    return bits;
}

TEST_F(KeyboardInput, HeldKeysSetTheirStatesUntilReleased)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int vk;
        dx::TDXInputState state;
    } cases[] = {
        {Qt::Key_J, Qt::NoModifier, 74, dx::isDown},      {Qt::Key_Down, Qt::NoModifier, 40, dx::isDown},
        {Qt::Key_2, Qt::KeypadModifier, 98, dx::isDown},  {Qt::Key_H, Qt::NoModifier, 72, dx::isLeft},
        {Qt::Key_Left, Qt::NoModifier, 37, dx::isLeft},   {Qt::Key_4, Qt::KeypadModifier, 100, dx::isLeft},
        {Qt::Key_Right, Qt::NoModifier, 39, dx::isRight}, {Qt::Key_6, Qt::KeypadModifier, 102, dx::isRight},
    };
    for (const auto& c : cases) {
        Press(c.key, c.modifiers);
        EXPECT_TRUE(input.KeyHeld(c.vk)) << c.vk;
        EXPECT_EQ(Polled(), Only(c.state)) << c.vk;
        Release(c.key, c.modifiers);
        EXPECT_EQ(Polled(), std::bitset<36>()) << c.vk;
    }
    Press(Qt::Key_2);   // the 2 above the letters is no direction
    EXPECT_EQ(Polled(), std::bitset<36>());
    Release(Qt::Key_2);
}

TEST_F(KeyboardInput, AutoRepeatPairsDoNotReleaseAHeldKey)
{
    QWindow* w = main.windowHandle();
    Press(Qt::Key_J);
    for (int i = 0; i < 3; ++i) {
        qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"), true);
        EXPECT_TRUE(Polled()[dx::isDown]);
        qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"), true);
    }
    Release(Qt::Key_J);
    EXPECT_FALSE(Polled()[dx::isDown]);
}

TEST_F(KeyboardInput, AKeyBoundToAShortcutIsHeldToo)
{
    Press(Qt::Key_L);
    EXPECT_EQ(shortcutFired, 1);
    EXPECT_TRUE(input.KeyHeld(76));
    EXPECT_TRUE(Polled()[dx::isRight]);
    Release(Qt::Key_L);
    EXPECT_FALSE(input.KeyHeld(76));
}

TEST_F(KeyboardInput, NothingIsReadWhileTheMainWindowIsNotActive)
{
    Press(Qt::Key_J);
    QWidget other;
    other.resize(60, 40);
    Activate(other);
    EXPECT_FALSE(input.KeyHeld(74)) << "losing the window clears the keys";

    Press(Qt::Key_H, Qt::NoModifier, other.windowHandle());
    EXPECT_TRUE(input.KeyHeld(72));
    EXPECT_EQ(Polled(), std::bitset<36>());

    Activate(main);   // still held when the game window is back in front
    EXPECT_EQ(Polled(), Only(dx::isLeft));
    Release(Qt::Key_H);
}

} // namespace

// ---- The joystick ----

namespace {

class StickInput : protected StickPluggedInFirst, public KeyboardInput {
protected:
    void SetUp() override
    {
        if (VirtualStick::RealOnePluggedIn())
            GTEST_SKIP() << "a real joystick is plugged in and comes first";
        ASSERT_TRUE(stick.Attached()) << SDL_GetError();
        KeyboardInput::SetUp();
        input.Joystick().SetClockForTests([this] { return now; });
    }

    uint32_t now = 5000;
};

struct AxisCase {
    bool xAxis;
    double travel;
    dx::TDXInputState state;   // set beyond half the travel
};

// Half way is still the dead zone; a direction counts beyond it.
TEST_F(StickInput, ADirectionCountsBeyondHalfTheTravelOnBothSidesOfEachAxis)
{
    const AxisCase sides[] = {
        {true, -1, dx::isLeft}, {true, 1, dx::isRight}, {false, -1, dx::isUp}, {false, 1, dx::isDown}};
    for (const AxisCase& side : sides) {
        for (const double fraction : {0.49, 0.5, 0.51, 1.0}) {
            const double travel = side.travel * fraction;
            SCOPED_TRACE(testing::Message() << (side.xAxis ? "X " : "Y ") << travel);
            stick.Centre();
            side.xAxis ? stick.X(travel) : stick.Y(travel);
            const std::bitset<36> states = Polled();
            const dx::TJoystick& joystick = input.Joystick();
            EXPECT_NEAR(side.xAxis ? joystick.X() : joystick.Y(), travel * 1000, 1);
            EXPECT_EQ(side.xAxis ? joystick.Y() : joystick.X(), 0);
            EXPECT_EQ(states, fraction > 0.5 ? Only(side.state) : std::bitset<36>());
        }
    }
    stick.X(-1);
    stick.Y(1);
    Polled();
    EXPECT_EQ(input.Joystick().X(), -1000) << "the whole travel, scaled";
    EXPECT_EQ(input.Joystick().Y(), 1000);
}

// A state is set while any of its keys is held or the stick points its way.
TEST_F(StickInput, KeysAndStickFeedOneSetOfStates)
{
    Press(Qt::Key_Right);
    stick.X(1);
    EXPECT_EQ(Polled(), Only(dx::isRight));
    Release(Qt::Key_Right);
    EXPECT_EQ(Polled(), Only(dx::isRight)) << "the stick still holds it";
    Press(Qt::Key_L);
    stick.Centre();
    EXPECT_EQ(Polled(), Only(dx::isRight)) << "and now the key";
    Release(Qt::Key_L);
    EXPECT_EQ(Polled(), std::bitset<36>());

    Press(Qt::Key_H);
    stick.Y(1);
    std::bitset<36> both = Only(dx::isLeft);
    both[dx::isDown] = true;
    EXPECT_EQ(Polled(), both);
    Release(Qt::Key_H);
    stick.Centre();
    EXPECT_EQ(Polled(), std::bitset<36>());
}

// The stick in use stays the one in use; when it goes, the stick that is left becomes the
// first and steers from the same poll on.
TEST_F(StickInput, OnlyTheFirstStickCountsAndTheOneLeftTakesOver)
{
    VirtualStick second;
    ASSERT_TRUE(second.Attached());
    second.X(1);
    EXPECT_EQ(Polled(), std::bitset<36>()) << "the second stick is ignored";
    stick.Y(1);
    EXPECT_EQ(Polled(), Only(dx::isDown));
    {
        dx::TDXInput started{&main};   // both plugged in at the start
        started.Poll();
        EXPECT_EQ(started.States(), Only(dx::isDown));
    }

    stick.Unplug();
    EXPECT_EQ(Polled(), Only(dx::isRight)) << "the second stick, now the first";
    EXPECT_TRUE(input.Joystick().Present());

    VirtualStick third;   // plugged in while one is in use: ignored
    third.Y(-1);
    now += 2000;
    EXPECT_EQ(Polled(), Only(dx::isRight));
}

// The device folders are watched: a stick is looked for at the next poll after they change
// and once a second for three seconds more, and not otherwise.
TEST_F(KeyboardInput, AStickPluggedInIsTakenAfterTheDeviceFoldersChangeAndItsDirectionGoesWithIt)
{
    if (VirtualStick::RealOnePluggedIn())
        GTEST_SKIP() << "a real joystick is plugged in";
    uint32_t now = 5000;
    dx::TJoystick& joystick = input.Joystick();
    joystick.SetClockForTests([&now] { return now; });
    ASSERT_TRUE(joystick.WatchesDevices());
    EXPECT_EQ(Polled(), std::bitset<36>());
    EXPECT_FALSE(joystick.Present());
    int changes = 0;
    QObject::connect(&input, &dx::TDXInput::Changed, [&] { ++changes; });

    VirtualStick stick;
    stick.X(-1);
    now += 5000;
    EXPECT_EQ(joystick.MsUntilDeviceScan(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Polled(), std::bitset<36>()) << "nothing changed in the folders: SDL is not asked";
    joystick.DevicesChanged();
    EXPECT_EQ(changes, 1) << "the input says a poll may find something";
    EXPECT_EQ(joystick.MsUntilDeviceScan(), 0);
    EXPECT_EQ(Polled(), Only(dx::isLeft));
    EXPECT_TRUE(joystick.Present());

    stick.Unplug();   // while held
    EXPECT_EQ(Polled(), std::bitset<36>()) << "released at once";
    EXPECT_FALSE(joystick.Present());
    EXPECT_EQ(joystick.X(), 0);

    // The folders change before SDL knows the new stick: the scans that follow take it.
    joystick.DevicesChanged();
    EXPECT_EQ(Polled(), std::bitset<36>());
    VirtualStick again;
    again.Y(1);
    now += 999;
    EXPECT_EQ(joystick.MsUntilDeviceScan(), 1);
    EXPECT_EQ(Polled(), std::bitset<36>());
    now += 1;
    EXPECT_EQ(Polled(), Only(dx::isDown)) << "the first scan that follows";
    again.Unplug();
    Polled();

    // Three scans follow a change, a second apart; then SDL is left alone.
    joystick.DevicesChanged();
    Polled();
    for (int scan = 1; scan <= 3; ++scan) {
        SCOPED_TRACE(scan);
        EXPECT_EQ(joystick.MsUntilDeviceScan(), 1000);
        now += 1000;
        Polled();
    }
    EXPECT_EQ(joystick.MsUntilDeviceScan(), std::numeric_limits<int64_t>::max());
    VirtualStick late;
    late.X(1);
    now += 10000;
    EXPECT_EQ(Polled(), std::bitset<36>());
}

// Where the device folders cannot be watched, a stick is looked for once a second.
TEST_F(KeyboardInput, WithoutTheDeviceFoldersAStickIsLookedForOnceASecond)
{
    if (VirtualStick::RealOnePluggedIn())
        GTEST_SKIP() << "a real joystick is plugged in";
    dx::TJoystick::SetDeviceFolderForTests("");
    dx::TDXInput unwatched{&main};
    dx::TJoystick::SetDeviceFolderForTests("/dev");
    uint32_t now = 5000;
    dx::TJoystick& joystick = unwatched.Joystick();
    joystick.SetClockForTests([&now] { return now; });
    EXPECT_FALSE(joystick.WatchesDevices());
    const auto polled = [&] {
        unwatched.Poll();
        return unwatched.States();
    };
    EXPECT_EQ(polled(), std::bitset<36>());

    VirtualStick stick;
    stick.X(-1);
    now += 999;
    EXPECT_EQ(polled(), std::bitset<36>()) << "the devices are asked once a second";
    now += 1;
    EXPECT_EQ(polled(), Only(dx::isLeft));
    stick.Unplug();
    EXPECT_EQ(polled(), std::bitset<36>());

    VirtualStick again;
    again.Y(1);
    now += 1000;
    EXPECT_EQ(polled(), Only(dx::isDown)) << "plugged in again";
}

// What counts as a change: any node coming, going or having its permissions set in the input
// folder, a raw HID node in the device folder, and the input folder itself, made anew.
TEST(JoystickDeviceFolders, NodesOfTheInputFolderAndRawHidNodesAreChanges)
{
    if (VirtualStick::RealOnePluggedIn())
        GTEST_SKIP() << "a real joystick is plugged in";
    const TempFolder dev;
    const std::filesystem::path root = dev.Path("");
    std::filesystem::create_directory(root / "input");
    dx::TJoystick::SetDeviceFolderForTests(root.string());
    dx::TJoystick joystick;
    dx::TJoystick::SetDeviceFolderForTests("/dev");
    int changes = 0;
    joystick.SetOnDevicesChanged([&] { ++changes; });
    ASSERT_TRUE(joystick.WatchesDevices());
    joystick.Update();   // the first scan

    const auto changedBy = [&](const std::function<void()>& step) {
        const int before = changes;
        step();
        QTest::qWait(50);
        return changes > before;
    };
    const auto touch = [](const std::filesystem::path& file) { std::ofstream(file) << ""; };
    EXPECT_TRUE(changedBy([&] { touch(root / "input" / "event7"); })) << "a node made";
    EXPECT_TRUE(changedBy([&] {
        std::filesystem::permissions(root / "input" / "event7", std::filesystem::perms::owner_read);
    })) << "its permissions set";
    EXPECT_TRUE(changedBy([&] { std::filesystem::remove(root / "input" / "event7"); })) << "a node gone";
    EXPECT_TRUE(changedBy([&] { touch(root / "hidraw3"); })) << "a raw HID node";
    EXPECT_FALSE(changedBy([&] { touch(root / "tty9"); })) << "another device";
    EXPECT_EQ(joystick.MsUntilDeviceScan(), 0);

    std::filesystem::remove_all(root / "input");
    EXPECT_TRUE(changedBy([&] { std::filesystem::create_directory(root / "input"); }));
    EXPECT_TRUE(changedBy([&] { touch(root / "input" / "event8"); })) << "the new input folder is watched";
}

} // namespace

namespace {

// Changed() comes once per steering key that goes down or up, the shortcut's key included, and
// not for auto-repeat nor for keys that set no state the game reads; a poll can read something
// at once only while a steering key is held, and never while the main window is not active.
TEST_F(KeyboardInput, SaysWhenWhatAPollFindsMayChange)
{
    if (VirtualStick::RealOnePluggedIn())
        GTEST_SKIP() << "a real joystick is plugged in: every poll reads it";
    input.Joystick().SetClockForTests([] { return 5000u; });
    Polled();   // the first scan for sticks is made
    int changes = 0;
    QObject::connect(&input, &dx::TDXInput::Changed, [&] { ++changes; });
    Press(Qt::Key_K);
    Press(Qt::Key_Space);
    EXPECT_EQ(changes, 0) << "up and a key of no state: nothing the game reads";
    EXPECT_GT(input.MsUntilPollReads(), 0);
    Press(Qt::Key_Left);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(main.windowHandle(), &repeat);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(input.MsUntilPollReads(), 0);
    Release(Qt::Key_Left);
    Release(Qt::Key_K);
    Release(Qt::Key_Space);
    EXPECT_EQ(changes, 2);
    EXPECT_GT(input.MsUntilPollReads(), 0);
    Press(Qt::Key_L);   // the shortcut's key
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(input.MsUntilPollReads(), 0);

    QWidget other;
    Activate(other);
    EXPECT_GE(changes, 4) << "the main window's activity";
    EXPECT_EQ(input.MsUntilPollReads(), std::numeric_limits<int64_t>::max());
}

} // namespace
