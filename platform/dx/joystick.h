#pragma once
// The first joystick, through SDL: its two axes scaled to -1000..1000 and its buttons. Without
// SDL's joystick support or without a joystick it reads as centred with no button held.
// SDL's joystick support starts once the program's first window is shown (it takes a few
// milliseconds), or at the first read or question before that.
//
// A stick plugged in makes its device node in the system's device folders. Without a stick
// open, SDL is asked for one only when those folders change, and then once a second for a few
// seconds more while the system sets the new device up; where they cannot be watched it is
// asked once a second.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

struct _SDL_Joystick;
class QSocketNotifier;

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
    // stick is open (every read asks it), before the first scan and after the device folders
    // changed; never (INT64_MAX) without SDL's joystick support, or while the folders are
    // watched and nothing has changed in them for a while.
    int64_t MsUntilDeviceScan() const;

    // The device folders changed: the next Update() asks SDL, and so do those of the next few
    // seconds, once a second. The folders' watch calls it; so do tests for a virtual stick,
    // which makes no device node.
    void DevicesChanged();
    // Called when the device folders change, so that a read can be made soon.
    void SetOnDevicesChanged(std::function<void()> call) { onDevicesChanged_ = std::move(call); }
    // Whether the device folders are watched (false: SDL is asked once a second).
    bool WatchesDevices() const;

    // Tests: the milliseconds that time the device scan (SDL's tick count unless set).
    void SetClockForTests(std::function<uint32_t()> clock) { clock_ = std::move(clock); }
    // Tests: the device folder and the input folder within it that the joysticks made from now
    // on watch (the system's when never set; "": none, SDL is asked once a second).
    static void SetDeviceFolderForTests(std::string folder);

private:
    void Start() const;
    void HandleDeviceEvents();
    void OpenFirst() const;
    void Close();
    void ReadPosition();
    void WatchDeviceFolders() const;
    void WatchInputFolder() const;
    void ReadFolderChanges();
    uint32_t Now() const;

    mutable bool started_ = false;
    mutable bool initialised_ = false;
    mutable _SDL_Joystick* device_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int x_ = 0;
    int y_ = 0;
    uint32_t buttons_ = 0;
    uint32_t lastDeviceScan_ = 0;
    bool scanned_ = false;
    // Scans still to make, once a second, since the device folders last changed; and whether
    // the next read makes one at once.
    int followUpScans_ = 0;
    bool changed_ = false;
    std::string deviceFolder_;
    // The watch on the device folders (inotify), -1 without one.
    mutable int watchFd_ = -1;
    mutable int inputWatch_ = -1;
    mutable std::unique_ptr<QSocketNotifier> watchNotifier_;
    std::function<void()> onDevicesChanged_;
    std::function<uint32_t()> clock_;
};

} // namespace dx
