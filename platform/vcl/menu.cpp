#include "platform/vcl/menu.h"

#include "platform/vcl/application.h"
#include "platform/vcl/systemloop.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace vcl {

TMenuItem::TMenuItem(QWidget* window, TMenuItem* parent, QWidget* container, QAction* action,
                     QMenu* menu)
    : window_(window), parent_(parent), container_(container), action_(action), menu_(menu)
{
}

TMenuItem* TMenuItem::AddItem(const QString& caption, const QKeySequence& shortcut,
                              std::function<void()> onClick)
{
    auto* action = new QAction(caption, menu_);
    // Held keys must not repeat a command (the pause would flicker on and off).
    action->setAutoRepeat(false);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    menu_->addAction(action);
    // Also on the window, so the shortcut works while a submenu is hidden.
    window_->addAction(action);
    auto item = std::make_unique<TMenuItem>(window_, this, menu_, action, nullptr);
    item->onClick_ = std::move(onClick);
    TMenuItem* added = item.get();
    QObject::connect(action, &QAction::triggered, action, [added] { added->Triggered(); });
    entries_.push_back({action, std::move(item)});
    return added;
}

TMenuItem* TMenuItem::AddSubmenu(const QString& caption)
{
    auto* menu = new QMenu(caption, menu_);
    menu_->addMenu(menu);
    entries_.push_back({menu->menuAction(),
                        std::make_unique<TMenuItem>(window_, this, menu_, menu->menuAction(), menu)});
    return entries_.back().item.get();
}

void TMenuItem::AddSeparator()
{
    entries_.push_back({menu_->addSeparator(), nullptr});
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    action_->setChecked(checked);
}

void TMenuItem::SetCheckable(bool checkable)
{
    action_->setCheckable(checkable);
    action_->setChecked(checked_);
}

void TMenuItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    action_->setEnabled(enabled);
}

// A command item leaves its menu rather than hiding its action: a hidden action takes no
// shortcut, and an item's shortcut works whether it is visible or not.
void TMenuItem::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    if (menu_) {
        action_->setVisible(visible);
        return;
    }
    if (visible)
        container_->insertAction(parent_->ShownActionAfter(this), action_);
    else
        container_->removeAction(action_);
}

QString TMenuItem::Caption() const
{
    return action_->text();
}

QKeySequence TMenuItem::ShortCut() const
{
    return action_->shortcut();
}

void TMenuItem::Click()
{
    if (onClick_)
        Dispatch(onClick_);
}

bool TMenuItem::EnabledChain() const
{
    for (const TMenuItem* item = this; item; item = item->parent_) {
        if (!item->Enabled())
            return false;
    }
    return true;
}

// Qt toggles a checkable action before it reports the trigger; the mark is the program's own,
// so it is put back and the handler sets it.
void TMenuItem::Triggered()
{
    if (action_->isCheckable())
        action_->setChecked(checked_);
    if (EnabledChain())
        Click();
}

// The action that a child shown again goes before, so the menu keeps its order.
QAction* TMenuItem::ShownActionAfter(const TMenuItem* child) const
{
    const QList<QAction*> shown = menu_->actions();
    bool after = false;
    for (const Entry& entry : entries_) {
        if (after && shown.contains(entry.action))
            return entry.action;
        if (entry.item.get() == child)
            after = true;
    }
    return nullptr;
}

TMainMenu::TMainMenu(QMainWindow* window) : QObject(window), window_(window)
{
    window_->setMenuBar(new QMenuBar(window_));
}

// A menu still shown when the window goes (the program ends) leaves the count as it found it.
TMainMenu::~TMainMenu()
{
    for (std::size_t i = 0; i < open_.size(); ++i)
        SystemLoops::Instance().MenuClosed();
}

TMenuItem* TMainMenu::AddSubmenu(const QString& caption)
{
    QMenuBar* bar = window_->menuBar();
    auto* menu = new QMenu(caption, bar);
    bar->addMenu(menu);
    menu->installEventFilter(this);
    items_.push_back(std::make_unique<TMenuItem>(window_, nullptr, bar, menu->menuAction(), menu));
    return items_.back().get();
}

void TMainMenu::SetKeyboardHome(QWidget* home)
{
    keyboardHome_ = home;
}

bool TMainMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        MenuShown(watched);
    else if (event->type() == QEvent::Hide)
        MenuHidden(watched);
    return QObject::eventFilter(watched, event);
}

void TMainMenu::MenuShown(QObject* menu)
{
    if (open_.insert(menu).second)
        SystemLoops::Instance().MenuOpened();
}

// Walking from one menu to the next hides one and shows the other in the same step; the
// keyboard is given back only once that step is over and no menu is shown.
void TMainMenu::MenuHidden(QObject* menu)
{
    if (open_.erase(menu) == 0)
        return;
    SystemLoops::Instance().MenuClosed();
    QTimer::singleShot(0, this, [this] {
        if (open_.empty())
            ReturnKeyboard();
    });
}

// Esc closes a menu but leaves the menu bar in its keyboard mode, with its item marked: the
// arrow keys would walk the bar, and Down would open the menu again. Taking the focus away
// ends that mode.
void TMainMenu::ReturnKeyboard()
{
    QMenuBar* bar = window_->menuBar();
    if (!bar)
        return;
    bar->setActiveAction(nullptr);
    if (QApplication::focusWidget() != bar)
        return;
    QWidget* home = keyboardHome_ ? keyboardHome_.data() : window_->centralWidget();
    if (home)
        home->setFocus(Qt::OtherFocusReason);
    else
        bar->clearFocus();
}

} // namespace vcl
