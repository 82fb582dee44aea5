#pragma once
// Keyboard and joystick input: the keys held, keyed by Windows virtual-key codes, and the first
// joystick's directions. Poll() copies the state; nothing is read while the main window is not
// the active window.
#include <QObject>
#include <bitset>
#include <memory>
#include <set>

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

    // Virtual-key codes held now (tests may inspect).
    bool KeyHeld(int vk) const;

    // The first joystick, as the last poll read it.
    TJoystick& Joystick() { return *joystick_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TrackKey(const QEvent& event);
    bool AnyHeld(std::initializer_list<int> keys) const;
    void ReadKeyboard();
    void ReadJoystick();

    QWidget* window_;
    std::set<int> held_;
    std::bitset<36> states_;
    std::unique_ptr<TJoystick> joystick_;
};

} // namespace dx
