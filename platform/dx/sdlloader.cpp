/*
 * Defines SDL's and SDL_mixer's functions under their own names, each forwarding to the real
 * library once it is loaded and returning its listed failure value while it cannot be. The list
 * SYPANO_SDL_FUNCTIONS is expanded three times: into the Function enum, into the name table
 * kEntries and into the forwarders, so a function's place in the list is its index into
 * `functions`. Load checks the atomic slot state without the mutex and takes `loading` only until
 * a library is loaded; LoadLocked loads SDL before the mixer. A failed library stays failed,
 * answering every call with the failure value, until SetLibraryNameForTests resets it.
 */
#include "platform/dx/sdlloader.h"

// The functions defined below are never exported from the program: SDL_mixer, when a program
// links it itself, keeps calling SDL's own functions rather than these.
#define DECLSPEC __attribute__((visibility("hidden")))
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/dx/runtimelibrary.h"

// Every SDL and mixer function that the platform calls: its library, its result, its name, its
// parameters, the arguments handed on, and what it returns while its library cannot be loaded.
#define SYPANO_SDL_FUNCTIONS(X)                                                                       \
    X(SDL, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                       \
    X(SDL, void, SDL_QuitSubSystem, (Uint32 flags), (flags), )                                        \
    X(SDL, const char*, SDL_GetError, (void), (), "SDL is not loaded")                                \
    X(SDL, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)    \
    X(SDL, SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority), \
      (name, value, priority), SDL_FALSE)                                                             \
    X(SDL, SDL_bool, SDL_ResetHint, (const char* name), (name), SDL_FALSE)                            \
    X(SDL, int, SDL_BuildAudioCVT,                                                                    \
      (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,              \
       SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate),                                 \
      (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), -1)              \
    X(SDL, int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt), -1)                                    \
    X(SDL, Uint32, SDL_GetTicks, (void), (), 0)                                                       \
    X(SDL, void, SDL_PumpEvents, (void), (), )                                                        \
    X(SDL, int, SDL_PeepEvents,                                                                       \
      (SDL_Event * events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType),    \
      (events, numevents, action, minType, maxType), -1)                                              \
    X(SDL, void, SDL_FlushEvents, (Uint32 minType, Uint32 maxType), (minType, maxType), )             \
    X(SDL, int, SDL_NumJoysticks, (void), (), 0)                                                      \
    X(SDL, SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index), nullptr)              \
    X(SDL, void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick), )                          \
    X(SDL, SDL_bool, SDL_JoystickGetAttached, (SDL_Joystick * joystick), (joystick), SDL_FALSE)       \
    X(SDL, Sint16, SDL_JoystickGetAxis, (SDL_Joystick * joystick, int axis), (joystick, axis), 0)     \
    X(SDL, Uint8, SDL_JoystickGetButton, (SDL_Joystick * joystick, int button), (joystick, button), 0) \
    X(SDL, SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)         \
    X(SDL, int, SDL_JoystickNumAxes, (SDL_Joystick * joystick), (joystick), -1)                       \
    X(SDL, int, SDL_JoystickNumButtons, (SDL_Joystick * joystick), (joystick), -1)                    \
    X(Mixer, int, Mix_OpenAudioDevice,                                                                \
      (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowed_changes), \
      (frequency, format, channels, chunksize, device, allowed_changes), -1)                          \
    X(Mixer, void, Mix_CloseAudio, (void), (), )                                                      \
    X(Mixer, int, Mix_AllocateChannels, (int numchans), (numchans), 0)                                \
    X(Mixer, void, Mix_SetPostMix, (void(SDLCALL * mix_func)(void* udata, Uint8* stream, int len), void* arg), \
      (mix_func, arg), )                                                                              \
    X(Mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1) \
    X(Mixer, int, Mix_HaltChannel, (int channel), (channel), 0)                                       \
    X(Mixer, int, Mix_Playing, (int channel), (channel), 0)                                           \
    X(Mixer, void, Mix_HookMusic, (void(SDLCALL * mix_func)(void* udata, Uint8* stream, int len), void* arg), \
      (mix_func, arg), )

namespace dx::sdl {

namespace {

// Each enumerator is its function's place in the list, the index shared by kEntries and
// `functions`; Count ends equal to the number of listed functions, 29 here (21 SDL, then 8 mixer).
enum class Function {
#define SYPANO_SDL_ENUM(library, result, name, parameters, arguments, failed) name,
    SYPANO_SDL_FUNCTIONS(SYPANO_SDL_ENUM)
#undef SYPANO_SDL_ENUM
        Count
};

constexpr std::size_t kFunctions = static_cast<std::size_t>(Function::Count);

// The library a function is found in and its symbol name, spelled by #name from the list.
struct Entry {
    Library library;
    const char* name;
};

// Same order as Function, so kEntries[f] describes function f.
constexpr std::array<Entry, kFunctions> kEntries = {{
#define SYPANO_SDL_ENTRY(library, result, name, parameters, arguments, failed) {Library::library, #name},
    SYPANO_SDL_FUNCTIONS(SYPANO_SDL_ENTRY)
#undef SYPANO_SDL_ENTRY
}};

// NotTried until the first load; Failed then holds until the test hook resets it, so a failing
// library is opened and reported only once.
enum class State { NotTried, Loaded, Failed };

// The libraries by the names they are linked by, so a program that links one itself gets the
// same one.
struct Slot {
    const char* usualName;
    std::string name;             // from the test hook; empty: the usual one
    // Atomic because IsLoaded reads it without the mutex; every other access to the slot is under
    // `loading`.
    std::atomic<State> state{State::NotTried};
    // Set under the mutex; empty when the last load succeeded.
    std::string error;
};

// Indexed by the Library value: SDL first, then the mixer.
std::array<Slot, 2> slots = {{{"libSDL2-2.0.so.0", {}, {}, {}}, {"libSDL2_mixer-2.0.so.0", {}, {}, {}}}};
// Null until a load; Open writes a library's entries even when the load fails, leaving them null
// then.
std::array<void*, kFunctions> functions{};
// Serialises loading, the reading of errors and the test hook.
std::mutex loading;

Slot& SlotOf(Library library)
{
    return slots[static_cast<std::size_t>(library)];
}

// The one line that tells what the game goes without.
void Report(Library library, const std::string& error)
{
    // A failure of SDL also costs the joystick, so its line says so; the mixer's costs only sound.
    if (library == Library::SDL)
        std::fprintf(stderr, "sypano: no sound output and no joystick (%s); the game runs silently\n", error.c_str());
    else
        std::fprintf(stderr, "sypano: no sound output (%s); the game runs silently\n", error.c_str());
}

// Opens the library and finds its functions; the error says what went wrong.
std::string Open(Library library)
{
    Slot& slot = SlotOf(library);
    // A name set by the test hook replaces the usual one.
    const std::string name = slot.name.empty() ? slot.usualName : slot.name;
    std::vector<const char*> names;
    std::vector<std::size_t> places;
    // Collects this library's names with their places in `functions`, so found[i] goes back to
    // functions[places[i]]; for the mixer, places runs 21 to 28.
    for (std::size_t f = 0; f < kFunctions; ++f)
        if (kEntries[f].library == library) {
            names.push_back(kEntries[f].name);
            places.push_back(f);
        }
    std::vector<void*> found(names.size());
    const std::string error = OpenLibrary(name, names, found);
    // Copied even on failure, when OpenLibrary has nulled `found`, so no stale pointer is kept.
    for (std::size_t i = 0; i < places.size(); ++i)
        functions[places[i]] = found[i];
    return error;
}

// The caller holds `loading`; the mixer's call for SDL below runs under the same lock without
// taking it again.
bool LoadLocked(Library library)
{
    Slot& slot = SlotOf(library);
    // A library already tried answers from its state, without opening it again.
    if (slot.state != State::NotTried)
        return slot.state == State::Loaded;
    // The mixer needs SDL first; when SDL failed, the mixer takes SDL's error and is not reported
    // a second time.
    if (library == Library::Mixer && !LoadLocked(Library::SDL)) {
        slot.error = SlotOf(Library::SDL).error;   // reported with SDL's failure
        slot.state = State::Failed;
        return false;
    }
    slot.error = Open(library);
    if (!slot.error.empty()) {
        Report(library, slot.error);
        slot.state = State::Failed;
        return false;
    }
    // Stored last, with release, after `functions` is written; the acquire load in IsLoaded then
    // lets the unlocked fast path in Load see complete pointers.
    slot.state.store(State::Loaded, std::memory_order_release);
    return true;
}

// The library's function, loading the library at the first call; null when it cannot be loaded.
void* Resolved(Function function)
{
    const std::size_t f = static_cast<std::size_t>(function);
    // Once loaded this costs one acquire load; a failed library takes the mutex on every call and
    // yields null.
    return Load(kEntries[f].library) ? functions[f] : nullptr;
}

} // namespace

bool Load(Library library)
{
    // Fast path without the lock once the library is loaded.
    if (IsLoaded(library))
        return true;
    std::lock_guard lock(loading);
    return LoadLocked(library);
}

bool IsLoaded(Library library)
{
    return SlotOf(library).state.load(std::memory_order_acquire) == State::Loaded;
}

std::string LoadError(Library library)
{
    std::lock_guard lock(loading);
    // Locked because a concurrent load may be writing the string.
    return SlotOf(library).error;
}

// A slot that is already Loaded keeps its functions; only the name for a later load changes.
void SetLibraryNameForTests(Library library, std::string name)
{
    std::lock_guard lock(loading);
    Slot& slot = SlotOf(library);
    slot.name = std::move(name);
    if (slot.state == State::Failed) {
        slot.state = State::NotTried;
        slot.error.clear();
    }
    // The mixer's failure may have been SDL's.
    Slot& mixer = SlotOf(Library::Mixer);
    // The mixer is reset whenever SDL's name changes, including when the mixer failed for reasons
    // of its own, so its next load tries again.
    if (library == Library::SDL && mixer.state == State::Failed) {
        mixer.state = State::NotTried;
        mixer.error.clear();
    }
}

} // namespace dx::sdl

// The forwarders, under the functions' own names.
#define SYPANO_SDL_FORWARDER(library, result, name, parameters, arguments, failed)                       \
    extern "C" result SDLCALL name parameters                                                         \
    {                                                                                                 \
        const auto function = reinterpret_cast<decltype(&::name)>(dx::sdl::Resolved(dx::sdl::Function::name)); \
        if (!function)                                                                                \
            return failed;                                                                            \
        return function arguments;                                                                    \
    }
// Each expansion is an extern "C" function with the signature the SDL header declares, which
// decltype(&::name) takes over. For a void function, `failed` is empty, so `return failed;`
// becomes a plain return and the forwarded call returns void.
SYPANO_SDL_FUNCTIONS(SYPANO_SDL_FORWARDER)
#undef SYPANO_SDL_FORWARDER
