#pragma once
// The main menu of a window: submenus and command items with shortcuts, check marks, enabled
// and visible states. A shortcut fires its item when the item and every submenu holding it are
// enabled, whether they are visible or not.
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <QPointer>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace vcl {

class TMenuItem {
public:
    // A submenu (no shortcut) or a command item. `caption` keeps the & mnemonic ("&Nová").
    TMenuItem* AddItem(const QString& caption, const QKeySequence& shortcut = {},
                       std::function<void()> onClick = {});
    TMenuItem* AddSubmenu(const QString& caption);
    void AddSeparator();

    void SetChecked(bool checked);
    bool Checked() const { return checked_; }
    void SetCheckable(bool checkable);
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }

    QString Caption() const;
    QKeySequence ShortCut() const;
    QAction* Action() const { return action_; }
    TMenuItem* Parent() const { return parent_; }

    // What a click does: runs the item's handler through the dispatcher.
    void Click();

    TMenuItem(QWidget* window, TMenuItem* parent, QWidget* container, QAction* action, QMenu* menu);
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

private:
    struct Entry {
        QAction* action;
        std::unique_ptr<TMenuItem> item;   // empty for a separator
    };

    void Triggered();
    bool EnabledChain() const;
    QAction* ShownActionAfter(const TMenuItem* child) const;

    QWidget* window_;
    TMenuItem* parent_;
    QWidget* container_;   // the menu bar or submenu showing this item
    QAction* action_;
    QMenu* menu_;          // only for a submenu
    std::vector<Entry> entries_;
    std::function<void()> onClick_;
    bool checked_ = false;
    bool enabled_ = true;   // Qt disables a hidden action; the menu's own state stays
    bool visible_ = true;
};

// While one of its menus is open, the menu runs a loop of the system's own (SystemLoops): no
// game tick. When the last one closes, the keyboard goes back to the window's keyboard home,
// so the menu bar does not go on taking the keys.
class TMainMenu : public QObject {
public:
    explicit TMainMenu(QMainWindow* window);   // installs a QMenuBar
    ~TMainMenu() override;

    TMenuItem* AddSubmenu(const QString& caption);   // top-level item

    // The widget that has the keyboard after a menu has closed; the window's central widget
    // unless set.
    void SetKeyboardHome(QWidget* home);
    bool AnyMenuOpen() const { return !open_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MenuShown(QObject* menu);
    void MenuHidden(QObject* menu);
    void ReturnKeyboard();

    QMainWindow* window_;
    QPointer<QWidget> keyboardHome_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::set<QObject*> open_;   // the top-level menus now shown; a submenu opens only inside one
};

} // namespace vcl
