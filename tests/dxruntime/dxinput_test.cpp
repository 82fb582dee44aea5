/*
 * Checks how TDXInput, built on the main window, follows the keyboard. KeyHeld answers by
 * virtual-key code right after a key event, and the direction bits are read from States after
 * Poll. Keys go to the active main window through QTest. A QAction bound to L checks that a key
 * taken by a shortcut is still seen. Auto-repeat release and press pairs keep a held key down.
 * While another window is active, keys are still tracked but Poll reports no direction.
 */
#include <gtest/gtest.h>

#include "platform/dx/dxinput.h"

#include <QAction>
#include <QMainWindow>
#include <QTest>
#include <QtTest/qtestkeyboard.h>

namespace {

// Each test starts with the main window shown and active, because the input reports nothing while
// that window is inactive.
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
    // Declared after main, so the window exists before the input is built on it and outlives it on
    // destruction.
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
    // Letter, arrow and keypad-digit keys, each with its virtual-key code and the one direction it
    // sets.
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
        // The final true marks the event as auto-repeat, and the key stays down between such a
        // release and the press after it.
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
    // 76 is L's code: the shortcut fires once, and the key still counts as held and sets isRight.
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
    // A key pressed while another window is active is still recorded as held, but polling gives no
    // direction.
    EXPECT_TRUE(input.KeyHeld(72));
    EXPECT_EQ(Polled(), std::bitset<36>());

    Activate(main);   // still held when the game window is back in front
    EXPECT_EQ(Polled(), Only(dx::isLeft));
    Release(Qt::Key_H);
}

} // namespace
