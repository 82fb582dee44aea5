/*
 * Checks TMainMenu and TMenuItem on a fixture window shaped like the game's menu. The tests cover
 * shortcuts that fire only while the item and every submenu above it are enabled, hidden items and
 * submenus that keep their shortcuts, check marks that only handlers change, held keys that do not
 * repeat a command, handler exceptions shown through the message box hook, shortcuts after a modal
 * form, and an open menu counted in SystemLoops. SetUp shows the window and waits for it to be
 * active, because keys are sent to its window handle. A last test compares the proxy style's
 * toolbar extension icons with its base style's.
 */
#include <gtest/gtest.h>

#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menu.h"
#include "platform/vcl/systemloop.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestkeyboard.h>
#include <map>

namespace {

// A window with the shape of the game's menu: a game submenu, a hidden cheat submenu.
class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = new vcl::TMainMenu(&window);
        game = menu->AddSubmenu(QStringLiteral("&Hra"));
        newGame = game->AddItem(QStringLiteral("&Nová"), QKeySequence(Qt::Key_F2), Counter("new"));
        // The pause handler flips the mark itself. The check-mark test relies on this being the
        // only way the mark changes.
        pause = game->AddItem(QStringLiteral("&Pauza"), QKeySequence(Qt::Key_P), [this] {
            ++clicks["pause"];
            pause->SetChecked(!pause->Checked());
        });
        pause->SetCheckable(true);
        game->AddSeparator();
        topList = game->AddItem(QStringLiteral("Zobrazit &TOP-List"), QKeySequence(Qt::Key_T), Counter("top"));
        cheat = menu->AddSubmenu(QStringLiteral("Cheat Menu"));
        // The cheat submenu is hidden, yet its items' shortcuts are expected to keep working.
        cheat->SetVisible(false);
        nextLevel = cheat->AddItem(QStringLiteral("Novy level"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
                                   Counter("next"));
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Returns a handler that counts clicks under the name. Counts never clicked read as 0 through
    // the map's default.
    std::function<void()> Counter(const char* name)
    {
        return [this, name] { ++clicks[name]; };
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.windowHandle(), key, modifiers);
    }

    QMainWindow window;
    vcl::TMainMenu* menu = nullptr;
    vcl::TMenuItem* game = nullptr;
    vcl::TMenuItem* newGame = nullptr;
    vcl::TMenuItem* pause = nullptr;
    vcl::TMenuItem* topList = nullptr;
    vcl::TMenuItem* cheat = nullptr;
    vcl::TMenuItem* nextLevel = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(MenuWindow, ShortcutFiresOnlyWhileTheItemAndItsSubmenusAreEnabled)
{
    Press(Qt::Key_F2);
    EXPECT_EQ(clicks["new"], 1);

    newGame->SetEnabled(false);
    Press(Qt::Key_F2);
    EXPECT_EQ(clicks["new"], 1);

    newGame->SetEnabled(true);
    // Disabling the submenu blocks both of its items' shortcuts, though the items themselves stay
    // enabled.
    game->SetEnabled(false);
    Press(Qt::Key_F2);
    Press(Qt::Key_T);
    EXPECT_EQ(clicks["new"], 1);
    EXPECT_EQ(clicks["top"], 0);

    game->SetEnabled(true);
    Press(Qt::Key_T);
    EXPECT_EQ(clicks["top"], 1);
}

TEST_F(MenuWindow, HiddenSubmenuIsReachedThroughItsShortcuts)
{
    EXPECT_FALSE(cheat->Visible());
    EXPECT_FALSE(cheat->Action()->isVisible());
    Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(clicks["next"], 1);
    Press(Qt::Key_L);   // L alone is not the cheat
    EXPECT_EQ(clicks["next"], 1);

    cheat->SetEnabled(false);
    Press(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(clicks["next"], 1);
}

TEST_F(MenuWindow, HiddenItemKeepsItsShortcutAndComesBackInItsPlace)
{
    // Keeps the submenu's action order, so the test can check that the item comes back in the same
    // position.
    QMenu* shown = game->Action()->menu();
    const QList<QAction*> before = shown->actions();
    newGame->SetVisible(false);
    EXPECT_FALSE(shown->actions().contains(newGame->Action()));
    Press(Qt::Key_F2);
    EXPECT_EQ(clicks["new"], 1);
    newGame->SetVisible(true);
    EXPECT_EQ(shown->actions(), before);
}

TEST_F(MenuWindow, CheckMarkChangesOnlyThroughTheProgram)
{
    Press(Qt::Key_P);
    EXPECT_TRUE(pause->Checked());
    EXPECT_TRUE(pause->Action()->isChecked());
    // Triggering runs the same handler, which turns the mark off again. The action's state follows
    // Checked.
    pause->Action()->trigger();   // a click in the open menu
    EXPECT_FALSE(pause->Checked());
    EXPECT_FALSE(pause->Action()->isChecked());
    EXPECT_EQ(clicks["pause"], 2);

    // An item whose handler leaves the mark alone keeps it.
    topList->SetCheckable(true);
    // Qt would toggle a checkable action on trigger by itself. Here the mark stays off because the
    // handler leaves it alone.
    topList->Action()->trigger();
    EXPECT_FALSE(topList->Action()->isChecked());
}

TEST_F(MenuWindow, HeldShortcutKeyDoesNotRepeatTheCommand)
{
    QWindow* w = window.windowHandle();
    qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    for (int i = 0; i < 3; ++i) {
        // The final true marks these events as auto-repeat. One real press plus three repeats must
        // give exactly one command.
        qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
        qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
    }
    qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    EXPECT_EQ(clicks["pause"], 1);
    EXPECT_TRUE(pause->Checked());
}

TEST_F(MenuWindow, ClickRunsTheHandlerThroughTheDispatcher)
{
    std::vector<QString> shown;
    vcl::SetMessageBoxHook([&](const vcl::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return vcl::IDOK;
    });
    vcl::TMenuItem* failing = game->AddItem(QStringLiteral("&Chyba"), QKeySequence(Qt::Key_F9),
                                            [] { throw std::runtime_error("I/O error 13"); });
    Press(Qt::Key_F9);
    failing->Click();
    vcl::SetMessageBoxHook({});
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("I/O error 13."), QStringLiteral("I/O error 13.")}));
    EXPECT_EQ(failing->Caption(), QStringLiteral("&Chyba"));
    EXPECT_EQ(failing->ShortCut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(failing->Parent(), game);
}

TEST_F(MenuWindow, ShortcutsWorkAgainOnceAModalFormHasClosed)
{
    vcl::TForm form;
    form.setWindowTitle(QStringLiteral("TopList"));
    form.SetClientSize(50, 50);
    // Closes the form after 20 ms from inside its modal loop, so ShowModal returns.
    QTimer::singleShot(20, &form, [&] { form.Close(); });
    form.ShowModal();
    // The main window must be active again before its shortcuts can be pressed.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Press(Qt::Key_F2);
    EXPECT_EQ(clicks["new"], 1);
}

// An open menu is a loop of the system's own; closing it with Esc leaves the menu bar in its
// keyboard mode, from which the arrow keys would walk the bar and Down open the menu again.
TEST_F(MenuWindow, AnOpenMenuCountsAsASystemLoopAndEscGivesTheKeyboardBack)
{
    auto* surface = new QWidget;
    window.setCentralWidget(surface);
    // After Esc the keyboard is expected to go to this widget rather than stay on the menu bar.
    menu->SetKeyboardHome(surface);
    QMenuBar* bar = window.menuBar();
    const vcl::SystemLoops& loops = vcl::SystemLoops::Instance();

    // Alt+H opens the "&Hra" submenu through its mnemonic.
    Press(Qt::Key_H, Qt::AltModifier);
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(open, game->Action()->menu()) << "Alt+H did not open the menu";
    EXPECT_EQ(loops.OpenMenus(), 1);
    EXPECT_TRUE(loops.AnyOpen());

    QTest::keyClick(open, Qt::Key_Escape);
    // Lets the popup finish closing and the loop count update before they are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(loops.OpenMenus(), 0);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), surface);

    // Down and Right must not reopen or walk the bar, which shows it left its keyboard mode.
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the arrow keys still went to the menu bar";
    EXPECT_EQ(bar->activeAction(), nullptr);
}

} // namespace

// The menu bar's overflow icons, taken from the style only when drawn, are the style's own.
TEST(MenuBarIcons, TheDeferredIconsAreTheStylesOwn)
{
    // The test requires the application style to be a QProxyStyle, whose base style holds the
    // icons to compare.
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(which);
        const QIcon deferred = QApplication::style()->standardIcon(which);
        const QIcon own = proxy->baseStyle()->standardIcon(which);
        ASSERT_FALSE(own.isNull());
        EXPECT_FALSE(deferred.isNull());
        // Beyond being non-null, the icons must offer the same sizes and render the same images at
        // 8, 16 and 32 pixels.
        EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
        for (const int size : {8, 16, 32})
            EXPECT_EQ(deferred.pixmap(size).toImage(), own.pixmap(size).toImage()) << size;
    }
}
