#pragma once
// A joystick that exists only inside SDL: a test tilts its axes and presses its buttons, plugs
// it in and pulls it out. It holds SDL's joystick support while it lives, so the stick outlives
// the game windows that open and close it.
#include <SDL.h>
#include <cmath>

class VirtualStick {
public:
    VirtualStick()
    {
        Hold();
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.name = "Test stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0)
            return;
        handle_ = SDL_JoystickOpen(index);
        id_ = SDL_JoystickInstanceID(handle_);
    }
    ~VirtualStick()
    {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    VirtualStick(const VirtualStick&) = delete;
    VirtualStick& operator=(const VirtualStick&) = delete;

    bool Attached() const { return handle_ != nullptr; }

    // `travel` from -1 (left, up) to 1 (right, down); the new position counts from the next
    // time the devices are read.
    void Tilt(int axis, double travel)
    {
        const double raw = travel < 0 ? travel * 32768.0 : travel * 32767.0;
        SDL_JoystickSetVirtualAxis(handle_, axis, static_cast<Sint16>(std::lround(raw)));
    }
    void X(double travel) { Tilt(0, travel); }
    void Y(double travel) { Tilt(1, travel); }
    void Centre()
    {
        X(0);
        Y(0);
    }

    void Unplug()
    {
        if (!handle_)
            return;
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }

    // A real joystick comes before every virtual one: tests of "the first stick" cannot run
    // beside it.
    static bool RealOnePluggedIn()
    {
        Hold();
        bool found = false;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            found = found || !SDL_JoystickIsVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return found;
    }

private:
    static void Hold()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }

    SDL_Joystick* handle_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// A base that plugs the stick in before the fixture it is listed beside builds its windows.
struct StickPluggedInFirst {
    VirtualStick stick;
};
