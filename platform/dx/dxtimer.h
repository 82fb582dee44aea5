#pragma once
// The frame timer: its ticks stand on a grid of Interval ms that starts when ticks may come
// (enabled, the application active, no message box or menu open). It calls OnTimer(lagCount)
// at every tick of the grid, except the ticks that its owner has said would change nothing:
// those pass without a wake-up, and count as frames all the same. Where no tick may run, the
// underlying Qt timer stands still. Its frame rate is measured once a second (0 until the
// first measurement).
#include <QObject>
#include <cstdint>
#include <functional>

namespace dx {

class TDXTimer : public QObject {
    Q_OBJECT
public:
    explicit TDXTimer(QObject* parent = nullptr);

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetActiveOnly(bool activeOnly);
    int FrameRate() const { return frameRate_; }
    // Whether the underlying Qt timer is running (tests).
    bool Running() const { return timerId_ != 0; }

    std::function<void(int lagCount)> OnTimer;

    // The owner's word that the next `ticks` ticks of the grid would change nothing: they pass
    // without a call, and the one after them is called. Given in or after OnTimer; Wake() ends
    // it early. A call that lasted past the next tick's time passes nothing: that tick comes
    // at once, as a late timer's tick does.
    void PassTicks(int ticks);
    // Something outside the tick changed what a tick shows or reads: the next tick of the grid
    // is called.
    void Wake() { WakeWithin(1); }
    // Something outside the tick changed what only some ticks read: the `ticks`-th tick of the
    // grid from now is called (the next one for 1), unless one before it is called already.
    void WakeWithin(int ticks);
    // The ticks passed without a call since the last call of OnTimer, those still to come
    // excluded; TakePassedTicks also starts the count anew.
    int PassedTicks() const;
    int TakePassedTicks();
    // Milliseconds from now to the n-th tick of the grid after the last one (n >= 1); without
    // a grid (no tick may come), n intervals.
    int64_t MsToTick(int n) const;

    // Milliseconds from now to the grid's next tick, called or passed; n intervals without a grid.
    int64_t MsToNextTick() const;

    // Tests and benchmarks: false calls every tick of the grid, whatever PassTicks says.
    void SetPassing(bool on);
    // Tests: a clock in milliseconds that stands in for the monotonic clock.
    void SetClockForTests(std::function<int64_t()> ms);
    // Tests: what a timeout of the Qt timer does, now by the clock.
    void FireForTests() { Fire(); }
    // Tests: run one tick now, as the timer would (same gates unless `force`), off the grid.
    void TickNow(bool force = false);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool MayTick() const;
    // Starts the grid or stops the Qt timer as MayTick would answer now.
    void FollowState();
    void StartGrid();
    void StopGrid();
    void Fire();
    void Call();
    void Arm();
    int64_t Clock() const;
    int64_t TickTime(int64_t tick) const { return origin_ + tick * interval_; }
    int64_t TickReached() const;
    // The ticks from the last call up to `upTo` that passed without a call: counted as
    // passed and as frames, at their own times.
    void PassUpTo(int64_t upTo);
    void CountFrameAt(int64_t ms);

    bool enabled_ = false;
    bool activeOnly_ = true;
    bool passing_ = true;
    int interval_ = 40;
    int timerId_ = 0;
    bool timerEveryTick_ = false;   // the Qt timer repeats at the interval
    int frameRate_ = 0;
    int framesThisSecond_ = 0;
    bool gridRunning_ = false;
    int64_t origin_ = 0;            // the grid's tick 0, in clock ms
    int64_t lastTick_ = 0;          // the last tick called or passed
    int64_t nextCall_ = 1;          // the tick to be called
    int passed_ = 0;
    int64_t lastCallMs_ = -1;
    int64_t measureStartMs_ = -1;
    std::function<int64_t()> clock_;
};

} // namespace dx
