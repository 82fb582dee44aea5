#pragma once
// FluidSynth, loaded when music is first needed rather than linked into the program: the
// library and what it brings with it are mapped only once a track is opened. Each entry has
// the type of the library's own declaration.
#include <fluidsynth.h>

#include <string>

namespace dx::fluid {

#define SYPANO_FLUID_FUNCTIONS(X) \
    X(fluid_set_log_function)     \
    X(new_fluid_settings)         \
    X(delete_fluid_settings)      \
    X(fluid_settings_setint)      \
    X(fluid_settings_setnum)      \
    X(new_fluid_synth)            \
    X(delete_fluid_synth)         \
    X(fluid_synth_sfload)         \
    X(fluid_synth_set_gain)       \
    X(fluid_synth_add_sfont)      \
    X(fluid_synth_remove_sfont)   \
    X(fluid_synth_get_sfont_by_id) \
    X(fluid_synth_write_s16)      \
    X(fluid_synth_get_active_voice_count) \
    X(new_fluid_player)           \
    X(delete_fluid_player)        \
    X(fluid_player_add_mem)       \
    X(fluid_player_play)          \
    X(fluid_player_get_status)

struct Api {
#define SYPANO_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    SYPANO_FLUID_FUNCTIONS(SYPANO_FLUID_MEMBER)
#undef SYPANO_FLUID_MEMBER
};

// The library's soname: the major version whose declarations the entries were typed from.
inline constexpr const char* kLibrary = "libfluidsynth.so.3";

// Loads the library on the first call, from any thread; once loaded it stays. nullptr when it
// cannot be loaded or lacks an entry, with the loader's reason in `error`; the next call tries
// again.
const Api* Load(std::string& error);

// Tests: the file name to load instead of kLibrary (empty: kLibrary again).
void SetLibraryForTests(std::string name);

} // namespace dx::fluid
