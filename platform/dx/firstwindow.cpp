/*
 * Queues work until a window is first exposed. AfterFirstWindowShown posts work to the next
 * event-loop turn when a window is already exposed or the application is not a GUI one. Otherwise
 * it adds the work to one shared watcher that filters the application's events. That watcher, on
 * the first expose of a QWindow, stops filtering, runs every queued item one loop turn later and
 * deletes itself.
 */
#include "platform/dx/firstwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <vector>

namespace dx {

namespace {

bool AnyWindowShown()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isExposed())
            return true;
    return false;
}

// Waits for the first window's expose event; the work runs after the event has been handled,
// so the window gets painted first.
class FirstWindowWatch : public QObject {
public:
    explicit FirstWindowWatch(QObject* parent) : QObject(parent) { parent->installEventFilter(this); }
    std::vector<std::function<void()>> work;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)) {
            parent()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { RunAll(); });
        }
        // Returning false lets the expose reach the window as usual.
        return false;
    }

private:
    void RunAll()
    {
        std::vector<std::function<void()>> due;
        due.swap(work);
        for (auto& w : due)
            w();
        // Its destroyed signal resets `watch`, so a later call checks for exposed windows again.
        deleteLater();
    }
};

FirstWindowWatch* watch = nullptr;

} // namespace

void AfterFirstWindowShown(std::function<void()> work)
{
    if (!QCoreApplication::instance())
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || AnyWindowShown()) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
        return;
    }
    if (!watch) {
        watch = new FirstWindowWatch(app);
        QObject::connect(watch, &QObject::destroyed, [] { watch = nullptr; });
    }
    watch->work.push_back(std::move(work));
}

} // namespace dx
