#include "platform/dx/dxtimer.h"

#include "platform/vcl/application.h"
#include "platform/vcl/systemloop.h"

#include <QGuiApplication>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>

namespace dx {

namespace {
constexpr int64_t kMeasureMs = 1000;
}

TDXTimer::TDXTimer(QObject* parent) : QObject(parent)
{
    connect(&vcl::SystemLoops::Instance(), &vcl::SystemLoops::Changed, this, &TDXTimer::FollowState);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &TDXTimer::FollowState);
}

int64_t TDXTimer::Clock() const
{
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TDXTimer::SetClockForTests(std::function<int64_t()> ms)
{
    StopGrid();
    clock_ = std::move(ms);
    lastCallMs_ = -1;
    measureStartMs_ = -1;
    FollowState();
}

void TDXTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_) {
        // A new run measures its own frame rate; the last measurement stands until then.
        framesThisSecond_ = 0;
        measureStartMs_ = Clock();
        lastCallMs_ = measureStartMs_;
    }
    FollowState();
}

void TDXTimer::SetInterval(int ms)
{
    interval_ = std::max(1, ms);
    if (gridRunning_) {
        StopGrid();
        StartGrid();
    }
}

void TDXTimer::SetActiveOnly(bool activeOnly)
{
    activeOnly_ = activeOnly;
    FollowState();
}

void TDXTimer::SetPassing(bool on)
{
    passing_ = on;
    if (!passing_)
        Wake();
}

// A wake-up that could only return costs CPU: the Qt timer runs only while a tick may come,
// and a grid starts afresh each time ticks may come again, its first tick one interval on.
void TDXTimer::FollowState()
{
    const bool run = MayTick();
    if (run && !gridRunning_)
        StartGrid();
    else if (!run && gridRunning_)
        StopGrid();
}

void TDXTimer::StartGrid()
{
    gridRunning_ = true;
    origin_ = Clock();
    lastTick_ = 0;
    nextCall_ = 1;
    Arm();
}

// The ticks that passed up to now stay passed; the rest of the grid is given up.
void TDXTimer::StopGrid()
{
    if (!gridRunning_)
        return;
    PassUpTo(std::min(TickReached(), nextCall_ - 1));
    gridRunning_ = false;
    if (timerId_ != 0)
        killTimer(timerId_);
    timerId_ = 0;
    timerEveryTick_ = false;
}

int64_t TDXTimer::TickReached() const
{
    return std::max<int64_t>(0, (Clock() - origin_) / interval_);
}

// The Qt timer fires at the tick to be called: repeating at the interval while every tick is
// called, so that steady ticks cost no timer set-up, else once, for the tick after the passed ones.
void TDXTimer::Arm()
{
    if (!gridRunning_)
        return;
    const bool everyTick = nextCall_ == lastTick_ + 1;
    if (everyTick && timerEveryTick_ && timerId_ != 0)
        return;
    if (timerId_ != 0)
        killTimer(timerId_);
    const int64_t wait = std::max<int64_t>(0, TickTime(nextCall_) - Clock());
    timerEveryTick_ = everyTick && wait == interval_;
    timerId_ = startTimer(std::chrono::milliseconds(wait), Qt::PreciseTimer);
}

void TDXTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId_) {
        QObject::timerEvent(event);
        return;
    }
    Fire();
}

void TDXTimer::Fire()
{
    if (!gridRunning_)
        return;
    if (!MayTick()) {
        FollowState();
        return;
    }
    const int64_t reached = TickReached();
    if (reached < nextCall_) {   // early: wait for the tick's time
        Arm();
        return;
    }
    if (!timerEveryTick_ && timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    PassUpTo(nextCall_ - 1);
    // Ticks between the one to be called and now came too late: they are missed, as a timer
    // that fires late misses them.
    lastTick_ = reached;
    nextCall_ = reached + 1;
    Call();
    Arm();
}

void TDXTimer::PassTicks(int ticks)
{
    if (!passing_ || !gridRunning_ || ticks <= 0 || TickReached() > lastTick_)
        return;
    nextCall_ = lastTick_ + 1 + ticks;
    Arm();
}

void TDXTimer::WakeWithin(int ticks)
{
    if (!gridRunning_)
        return;
    const int64_t next = std::max(lastTick_, TickReached()) + std::max(1, ticks);
    if (next >= nextCall_)
        return;
    nextCall_ = next;
    Arm();
}

void TDXTimer::PassUpTo(int64_t upTo)
{
    for (int64_t tick = lastTick_ + 1; tick <= upTo; ++tick) {
        CountFrameAt(TickTime(tick));
        ++passed_;
    }
    lastTick_ = std::max(lastTick_, upTo);
}

int TDXTimer::PassedTicks() const
{
    if (!gridRunning_)
        return passed_;
    const int64_t upTo = std::min(TickReached(), nextCall_ - 1);
    return passed_ + static_cast<int>(std::max<int64_t>(0, upTo - lastTick_));
}

int TDXTimer::TakePassedTicks()
{
    if (gridRunning_)
        PassUpTo(std::min(TickReached(), nextCall_ - 1));
    const int passed = passed_;
    passed_ = 0;
    return passed;
}

int64_t TDXTimer::MsToTick(int n) const
{
    if (!gridRunning_)
        return int64_t{n} * interval_;
    return TickTime(lastTick_ + n) - Clock();
}

int64_t TDXTimer::MsToNextTick() const
{
    if (!gridRunning_)
        return interval_;
    return TickTime(TickReached() + 1) - Clock();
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
    Call();
}

void TDXTimer::Call()
{
    const int64_t now = Clock();
    const int lagCount =
        lastCallMs_ < 0 ? 1 : static_cast<int>(std::max<int64_t>(1, (now - lastCallMs_) / interval_));
    lastCallMs_ = now;
    CountFrameAt(now);
    if (OnTimer)
        OnTimer(lagCount);
}

void TDXTimer::CountFrameAt(int64_t ms)
{
    if (measureStartMs_ < 0)
        measureStartMs_ = ms;
    ++framesThisSecond_;
    const int64_t elapsed = ms - measureStartMs_;
    if (elapsed < kMeasureMs)
        return;
    frameRate_ = static_cast<int>((framesThisSecond_ * int64_t{1000} + elapsed / 2) / elapsed);
    framesThisSecond_ = 0;
    measureStartMs_ = ms;
}

} // namespace dx
