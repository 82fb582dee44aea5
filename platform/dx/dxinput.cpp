#include "platform/dx/dxinput.h"

#include "platform/dx/joystick.h"
#include "platform/vcl/virtualkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace dx {

namespace {

enum : int {
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_NUMPAD2 = 98, VK_NUMPAD4 = 100, VK_NUMPAD6 = 102, VK_NUMPAD8 = 104,
    VK_H = 72, VK_J = 74, VK_K = 75, VK_L = 76,
};

// The keys of the states that the game reads, and of up.
constexpr int kUpKeys[] = {VK_UP, VK_K, VK_NUMPAD8};
constexpr int kDownKeys[] = {VK_DOWN, VK_J, VK_NUMPAD2};
constexpr int kLeftKeys[] = {VK_LEFT, VK_H, VK_NUMPAD4};
constexpr int kRightKeys[] = {VK_RIGHT, VK_L, VK_NUMPAD6};

bool IsKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

TDXInput::TDXInput(QWidget* window)
    : QObject(window), window_(window), joystick_(std::make_unique<TJoystick>())
{
    qApp->installEventFilter(this);
    joystick_->SetOnDevicesChanged([this] { emit Changed(); });
}

TDXInput::~TDXInput()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TDXInput::KeyHeld(int vk) const
{
    return held_.count(vk) != 0;
}

// A key event travels from the window to the focus widget and up its parents; it is counted
// once, where it enters: at the window object.
bool TDXInput::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (IsKeyEvent(type) && watched->isWindowType()) {
        TrackKey(*event);
    } else if (type == QEvent::ApplicationDeactivate ||
               (type == QEvent::WindowDeactivate && watched == window_)) {
        held_.clear();   // a key released elsewhere would stick
        emit Changed();
    } else if (type == QEvent::ApplicationActivate || (type == QEvent::WindowActivate && watched == window_)) {
        emit Changed();
    }
    return QObject::eventFilter(watched, event);
}

// X11 sends a held key as repeated release/press pairs, marked as auto-repeat. A key bound to
// a menu shortcut arrives only as ShortcutOverride, never as KeyPress: that is its press.
void TDXInput::TrackKey(const QEvent& event)
{
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.isAutoRepeat())
        return;
    const int vk = vcl::VirtualKeyOf(key);
    if (vk == 0)
        return;
    const bool changed = event.type() == QEvent::KeyRelease ? held_.erase(vk) != 0 : held_.insert(vk).second;
    if (changed && Steers(vk))
        emit Changed();
}

bool TDXInput::Steers(int vk)
{
    const auto among = [vk](std::span<const int> keys) { return std::find(keys.begin(), keys.end(), vk) != keys.end(); };
    return among(kDownKeys) || among(kLeftKeys) || among(kRightKeys);
}

void TDXInput::Poll()
{
    states_.reset();
    if (!window_->isActiveWindow())
        return;
    ReadKeyboard();
    ReadJoystick();
}

bool TDXInput::AnyHeld(std::span<const int> keys) const
{
    for (const int vk : keys) {
        if (KeyHeld(vk))
            return true;
    }
    return false;
}

bool TDXInput::SteeringKeyHeld() const
{
    return AnyHeld(kDownKeys) || AnyHeld(kLeftKeys) || AnyHeld(kRightKeys);
}

int64_t TDXInput::MsUntilPollReads() const
{
    if (!window_->isActiveWindow())
        return std::numeric_limits<int64_t>::max();
    if (SteeringKeyHeld())
        return 0;
    return joystick_->MsUntilDeviceScan();
}

void TDXInput::ReadKeyboard()
{
    states_[isUp] = AnyHeld(kUpKeys);
    states_[isDown] = AnyHeld(kDownKeys);
    states_[isLeft] = AnyHeld(kLeftKeys);
    states_[isRight] = AnyHeld(kRightKeys);
}

void TDXInput::ReadJoystick()
{
    joystick_->Update();
    if (!joystick_->Present())
        return;
    states_[isUp] = states_[isUp] || joystick_->Y() < -kDeadZone;
    states_[isDown] = states_[isDown] || joystick_->Y() > kDeadZone;
    states_[isLeft] = states_[isLeft] || joystick_->X() < -kDeadZone;
    states_[isRight] = states_[isRight] || joystick_->X() > kDeadZone;
    for (int n = 0; n < 32; ++n)
        states_[isButton1 + n] = joystick_->Button(n);
}

} // namespace dx
