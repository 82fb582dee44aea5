#include "platform/dx/joystick.h"

#include "platform/dx/firstwindow.h"
#include "platform/dx/sdlloader.h"

#include <QSocketNotifier>
#include <SDL.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <limits>

namespace dx {

namespace {

int Scaled(Sint16 axis)
{
    return std::clamp(axis * TJoystick::kRange / 32767, -TJoystick::kRange, TJoystick::kRange);
}

// The folder of the system's device nodes. A stick makes its event node in the input folder
// within it, and may make a raw HID node, which SDL can drive it through, in the folder itself.
std::string& DeviceFolder()
{
    static std::string folder = "/dev";
    return folder;
}

bool IsRawHidNode(const char* name) { return std::strncmp(name, "hidraw", 6) == 0; }

} // namespace

// Without a joystick, a stick plugged in is looked for once a second at most: the devices need
// not be asked at every input step.
constexpr uint32_t kDeviceScanMs = 1000;
// After the device folders change, the system takes a moment to set the new device up (its
// permissions, the notice that SDL listens for): SDL is asked this many times more.
constexpr int kFollowUpScans = 3;

void TJoystick::SetDeviceFolderForTests(std::string folder) { DeviceFolder() = std::move(folder); }

TJoystick::TJoystick() : deviceFolder_(DeviceFolder())
{
    AfterFirstWindowShown([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            Start();
    });
}

void TJoystick::Start() const
{
    if (started_)
        return;
    started_ = true;
    if (!sdl::Load(sdl::Library::SDL))
        return;   // reads as centred with no button held; the loader has said why
    // SDL would otherwise take over SIGINT and SIGTERM; and the program has no SDL window,
    // whose focus would gate joystick events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    initialised_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!initialised_)
        return;
    OpenFirst();
    WatchDeviceFolders();
}

// Watches the device folder for raw HID nodes and for the input folder, and the input folder
// for any node that comes, goes or has its permissions set. Without inotify, or without the
// device folder, nothing is watched and SDL is asked once a second.
void TJoystick::WatchDeviceFolders() const
{
    if (deviceFolder_.empty())
        return;
    watchFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd_ < 0)
        return;
    if (inotify_add_watch(watchFd_, deviceFolder_.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        close(watchFd_);
        watchFd_ = -1;
        return;
    }
    WatchInputFolder();
    watchNotifier_ = std::make_unique<QSocketNotifier>(watchFd_, QSocketNotifier::Read);
    auto* self = const_cast<TJoystick*>(this);
    QObject::connect(watchNotifier_.get(), &QSocketNotifier::activated, [self] { self->ReadFolderChanges(); });
}

void TJoystick::WatchInputFolder() const
{
    const std::string input = deviceFolder_ + "/input";
    inputWatch_ = inotify_add_watch(watchFd_, input.c_str(),
                                    IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF);
}

void TJoystick::ReadFolderChanges()
{
    alignas(inotify_event) char buffer[4096];
    bool relevant = false;
    for (;;) {
        const ssize_t got = read(watchFd_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                relevant = true;   // changes were lost: any of them may be a stick
            } else if (event->wd == inputWatch_) {
                relevant = true;
                if (event->mask & (IN_DELETE_SELF | IN_IGNORED))
                    inputWatch_ = -1;
            } else if (event->len > 0 && std::strcmp(event->name, "input") == 0) {
                if (inputWatch_ < 0)
                    WatchInputFolder();
                relevant = true;
            } else if (event->len > 0 && IsRawHidNode(event->name)) {
                relevant = true;
            }
        }
    }
    if (relevant)
        DevicesChanged();
}

bool TJoystick::WatchesDevices() const
{
    Start();
    return watchFd_ >= 0;
}

void TJoystick::DevicesChanged()
{
    changed_ = true;
    followUpScans_ = kFollowUpScans;
    if (onDevicesChanged_)
        onDevicesChanged_();
}

uint32_t TJoystick::Now() const { return clock_ ? clock_() : SDL_GetTicks(); }

TJoystick::~TJoystick()
{
    watchNotifier_.reset();
    if (watchFd_ >= 0)
        close(watchFd_);
    Close();
    if (initialised_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void TJoystick::Update()
{
    Start();
    if (!initialised_)
        return;
    HandleDeviceEvents();
    ReadPosition();
}

// Only the joystick's own events are taken from SDL's queue; the others belong to the sound.
void TJoystick::HandleDeviceEvents()
{
    if (!device_ && MsUntilDeviceScan() > 0)
        return;
    if (!device_ && !changed_ && followUpScans_ > 0)
        --followUpScans_;
    changed_ = false;
    scanned_ = true;
    lastDeviceScan_ = Now();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED) > 0) {
        if (event.type == SDL_JOYDEVICEADDED && !device_)
            OpenFirst();
        else if (event.type == SDL_JOYDEVICEREMOVED && device_ &&
                 event.jdevice.which == SDL_JoystickInstanceID(device_))
            Close();
    }
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
    // The stick in use stays in use while others come and go; when it goes, the one that is
    // left is the first now and steers from this read on.
    if (!device_ && SDL_NumJoysticks() > 0)
        OpenFirst();
}

int64_t TJoystick::MsUntilDeviceScan() const
{
    if (!started_)
        return 0;
    if (!initialised_)
        return std::numeric_limits<int64_t>::max();
    if (device_ || !scanned_ || changed_)
        return 0;
    if (watchFd_ >= 0 && followUpScans_ == 0)
        return std::numeric_limits<int64_t>::max();
    const uint32_t since = Now() - lastDeviceScan_;
    return since >= kDeviceScanMs ? 0 : int64_t{kDeviceScanMs - since};
}

void TJoystick::OpenFirst() const
{
    if (SDL_NumJoysticks() > 0)
        device_ = SDL_JoystickOpen(0);
}

void TJoystick::Close()
{
    if (device_)
        SDL_JoystickClose(device_);
    device_ = nullptr;
    x_ = 0;
    y_ = 0;
    buttons_ = 0;
}

void TJoystick::ReadPosition()
{
    if (!device_)
        return;
    if (!SDL_JoystickGetAttached(device_)) {
        Close();
        changed_ = true;   // another stick may be left: the next read looks
        return;
    }
    x_ = SDL_JoystickNumAxes(device_) > 0 ? Scaled(SDL_JoystickGetAxis(device_, 0)) : 0;
    y_ = SDL_JoystickNumAxes(device_) > 1 ? Scaled(SDL_JoystickGetAxis(device_, 1)) : 0;
    const int buttons = std::min(32, SDL_JoystickNumButtons(device_));
    buttons_ = 0;
    for (int n = 0; n < buttons; ++n) {
        if (SDL_JoystickGetButton(device_, n))
            buttons_ |= 1u << n;
    }
}

} // namespace dx
