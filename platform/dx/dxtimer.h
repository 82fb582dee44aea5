#pragma once
// The frame timer: every Interval ms it calls OnTimer(lagCount) while it is enabled, the
// application is active and no message box or menu is open. Where no tick may run, the
// underlying Qt timer stands still. Its frame rate is measured once a second (0 until the
// first measurement).
#include <QObject>
#include <QElapsedTimer>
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

    // Tests: run one tick now, as the timer would (same gates unless `force`).
    void TickNow(bool force = false);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool MayTick() const;
    // Starts or stops the Qt timer as MayTick would answer now.
    void FollowState();
    int LagCount() const;
    void CountFrame();

    bool enabled_ = false;
    bool activeOnly_ = true;
    int interval_ = 40;
    int timerId_ = 0;
    int frameRate_ = 0;
    int framesThisSecond_ = 0;
    QElapsedTimer sinceLastTick_;
    QElapsedTimer sinceMeasure_;
};

} // namespace dx
