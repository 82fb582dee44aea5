#pragma once
// Keyboard and joystick input: the keys held, keyed by Windows virtual-key codes, and the first
// joystick's directions. Poll() copies the state; nothing is read while the main window is not
// the active window. Changed() says when what the next poll finds for the game may have changed.
#include <QObject>
#include <cstdint>
#include <bitset>
#include <memory>
#include <set>
#include <span>

class QWidget;

namespace dx {

class TJoystick;

enum TDXInputState { isUp = 0, isDown = 1, isLeft = 2, isRight = 3, isButton1 = 4 };

class TDXInput : public QObject {
    Q_OBJECT
public:
    // A joystick direction counts beyond this position (half way to the end of -1000..1000).
    static constexpr int kDeadZone = 500;

    // Watches the whole application; `window` is the main window whose activity gates reading.
    explicit TDXInput(QWidget* window);
    ~TDXInput() override;

    void Poll();                                 // refresh States from keyboard and joystick
    const std::bitset<36>& States() const { return states_; }
    bool Down() const { return states_[isDown]; }
    bool Left() const { return states_[isLeft]; }
    bool Right() const { return states_[isRight]; }

    // Milliseconds from now until a poll can find a state that the game reads (down, left,
    // right) or ask the devices anything: 0 while such a key is held or a joystick is open;
    // until the joystick's next device scan otherwise; never (INT64_MAX) while the main window
    // is not the active window, since a poll then reads nothing.
    int64_t MsUntilPollReads() const;

    // Virtual-key codes held now (tests may inspect).
    bool KeyHeld(int vk) const;

    // The first joystick, as the last poll read it.
    TJoystick& Joystick() { return *joystick_; }

signals:
    // A key that sets a state the game reads (down, left, right) was pressed or released, the
    // main window's activity changed, or the devices that a joystick comes through did.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TrackKey(const QEvent& event);
    bool AnyHeld(std::span<const int> keys) const;
    // Whether the key sets one of the states the game reads.
    static bool Steers(int vk);
    bool SteeringKeyHeld() const;
    void ReadKeyboard();
    void ReadJoystick();

    QWidget* window_;
    std::set<int> held_;
    std::bitset<36> states_;
    std::unique_ptr<TJoystick> joystick_;
};

} // namespace dx
