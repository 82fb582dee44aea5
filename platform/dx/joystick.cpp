#include "platform/dx/joystick.h"

#include "platform/dx/firstwindow.h"
#include "platform/dx/sdlloader.h"

#include <SDL.h>
#include <algorithm>
#include <limits>

namespace dx {

namespace {

int Scaled(Sint16 axis)
{
    return std::clamp(axis * TJoystick::kRange / 32767, -TJoystick::kRange, TJoystick::kRange);
}

} // namespace

// Without a joystick, a stick plugged in is looked for once a second: the devices need not be
// asked at every input step.
constexpr uint32_t kDeviceScanMs = 1000;

TJoystick::TJoystick()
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
    if (initialised_)
        OpenFirst();
}

TJoystick::~TJoystick()
{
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
    const uint32_t now = clock_ ? clock_() : SDL_GetTicks();
    if (!device_ && scanned_ && now - lastDeviceScan_ < kDeviceScanMs)
        return;
    scanned_ = true;
    lastDeviceScan_ = now;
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
    if (device_ || !scanned_)
        return 0;
    const uint32_t now = clock_ ? clock_() : SDL_GetTicks();
    const uint32_t since = now - lastDeviceScan_;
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
