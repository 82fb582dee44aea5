#include "platform/vcl/menu.h"

#include "platform/vcl/application.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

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

TMainMenu::~TMainMenu() = default;

TMenuItem* TMainMenu::AddSubmenu(const QString& caption)
{
    QMenuBar* bar = window_->menuBar();
    auto* menu = new QMenu(caption, bar);
    bar->addMenu(menu);
    items_.push_back(std::make_unique<TMenuItem>(window_, nullptr, bar, menu->menuAction(), menu));
    return items_.back().get();
}

} // namespace vcl
