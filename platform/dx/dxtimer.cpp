#include "platform/dx/dxtimer.h"

#include "platform/vcl/application.h"
#include "platform/vcl/systemloop.h"

#include <QGuiApplication>
#include <QTimerEvent>
#include <algorithm>

namespace dx {

namespace {
constexpr qint64 kMeasureMs = 1000;
}

TDXTimer::TDXTimer(QObject* parent) : QObject(parent)
{
    connect(&vcl::SystemLoops::Instance(), &vcl::SystemLoops::Changed, this, &TDXTimer::FollowState);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &TDXTimer::FollowState);
}

void TDXTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_) {
        // A new run measures its own frame rate; the last measurement stands until then.
        framesThisSecond_ = 0;
        sinceMeasure_.start();
        sinceLastTick_.start();
    }
    FollowState();
}

void TDXTimer::SetInterval(int ms)
{
    interval_ = std::max(1, ms);
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = startTimer(interval_, Qt::PreciseTimer);
    }
}

void TDXTimer::SetActiveOnly(bool activeOnly)
{
    activeOnly_ = activeOnly;
    FollowState();
}

// A wake-up that could only return costs CPU: the Qt timer runs only while a tick may come.
void TDXTimer::FollowState()
{
    const bool run = MayTick();
    if (run && timerId_ == 0) {
        timerId_ = startTimer(interval_, Qt::PreciseTimer);
    } else if (!run && timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
}

void TDXTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId_) {
        QObject::timerEvent(event);
        return;
    }
    TickNow(false);
}

// Qt's timers fire inside a message box's loop too; a box, like an open menu, stands for the
// system's own loop, which gives no ticks.
bool TDXTimer::MayTick() const
{
    if (!enabled_ || vcl::SystemLoops::Instance().AnyOpen())
        return false;
    return !activeOnly_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TDXTimer::TickNow(bool force)
{
    if (!force && !MayTick())
        return;
    const int lagCount = LagCount();
    sinceLastTick_.start();
    CountFrame();
    if (OnTimer)
        OnTimer(lagCount);
}

int TDXTimer::LagCount() const
{
    if (!sinceLastTick_.isValid())
        return 1;
    return static_cast<int>(std::max<qint64>(1, sinceLastTick_.elapsed() / interval_));
}

void TDXTimer::CountFrame()
{
    if (!sinceMeasure_.isValid())
        sinceMeasure_.start();
    ++framesThisSecond_;
    const qint64 elapsed = sinceMeasure_.elapsed();
    if (elapsed < kMeasureMs)
        return;
    frameRate_ = static_cast<int>((framesThisSecond_ * qint64{1000} + elapsed / 2) / elapsed);
    framesThisSecond_ = 0;
    sinceMeasure_.start();
}

} // namespace dx
