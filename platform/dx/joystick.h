#pragma once
// The first joystick, through SDL: its two axes scaled to -1000..1000 and its buttons. Without
// SDL's joystick support or without a joystick it reads as centred with no button held.
// SDL's joystick support starts once the program's first window is shown (it takes a few
// milliseconds), or at the first read or question before that.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

struct _SDL_Joystick;

namespace dx {

class TJoystick {
public:
    static constexpr int kRange = 1000;

    TJoystick();
    ~TJoystick();
    TJoystick(const TJoystick&) = delete;
    TJoystick& operator=(const TJoystick&) = delete;

    // Takes a joystick plugged in since the last read, lets go of one unplugged, and reads
    // the position.
    void Update();

    bool Present() const
    {
        Start();
        return device_ != nullptr;
    }
    int X() const { return x_; }
    int Y() const { return y_; }
    bool Button(int n) const { return n >= 0 && n < 32 && (buttons_ >> n) & 1u; }

    // Milliseconds until Update() asks SDL again for sticks plugged in or unplugged: 0 while a
    // stick is open (every read asks it) or before the first scan; never (INT64_MAX) without
    // SDL's joystick support.
    int64_t MsUntilDeviceScan() const;

    // Tests: the milliseconds that time the device scan (SDL's tick count unless set).
    void SetClockForTests(std::function<uint32_t()> clock) { clock_ = std::move(clock); }

private:
    void Start() const;
    void HandleDeviceEvents();
    void OpenFirst() const;
    void Close();
    void ReadPosition();

    mutable bool started_ = false;
    mutable bool initialised_ = false;
    mutable _SDL_Joystick* device_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int x_ = 0;
    int y_ = 0;
    uint32_t buttons_ = 0;
    uint32_t lastDeviceScan_ = 0;
    bool scanned_ = false;
    std::function<uint32_t()> clock_;
};

} // namespace dx
