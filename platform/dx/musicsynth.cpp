#include "platform/dx/musicsynth.h"

#include <algorithm>
#include <cstring>

namespace dx {

MusicSynth::MusicSynth(const fluid::Api& api, const Settings& settings, const std::string& soundFont) : api_(api)
{
    settings_ = api_.new_fluid_settings();
    if (!settings_)
        return;
    api_.fluid_settings_setnum(settings_, "synth.sample-rate", settings.rate);
    api_.fluid_settings_setint(settings_, "synth.polyphony", settings.polyphony);
    api_.fluid_settings_setint(settings_, "synth.dynamic-sample-loading", settings.dynamicSamples ? 1 : 0);
    synth_ = api_.new_fluid_synth(settings_);
    if (!synth_)
        return;
    api_.fluid_synth_set_gain(synth_, 1.0f);
    fontLoaded_ = !soundFont.empty() && api_.fluid_synth_sfload(synth_, soundFont.c_str(), 1) != FLUID_FAILED;
}

MusicSynth::~MusicSynth()
{
    Halt();
    if (synth_)
        api_.delete_fluid_synth(synth_);
    if (settings_)
        api_.delete_fluid_settings(settings_);
}

bool MusicSynth::Start(std::span<const uint8_t> midi, uint64_t frames, uint64_t fadeFrames)
{
    Halt();
    if (!synth_)
        return false;
    fluid_player_t* player = api_.new_fluid_player(synth_);
    if (!player)
        return false;
    // The player copies the bytes.
    if (api_.fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK ||
        api_.fluid_player_play(player) != FLUID_OK) {
        api_.delete_fluid_player(player);
        return false;
    }
    player_ = player;
    position_ = 0;
    frames_ = frames;
    fadeFrames_ = fadeFrames;
    return true;
}

// The notes still sounding, the controllers and the effects' tails go with the play.
void MusicSynth::Halt()
{
    if (!player_)
        return;
    api_.delete_fluid_player(player_);
    player_ = nullptr;
    api_.fluid_synth_system_reset(synth_);
}

bool MusicSynth::Render(int16_t* out, int frames)
{
    if (!player_) {
        std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
        return false;
    }
    api_.fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
    const uint64_t end = frames_ + fadeFrames_;
    // The fade: a straight line from full to nothing over the fade's frames.
    for (int f = 0; f < frames; ++f) {
        const uint64_t at = position_ + static_cast<uint64_t>(f);
        if (at < frames_)
            continue;
        const double gain = at < end ? static_cast<double>(end - at) / static_cast<double>(fadeFrames_ + 1) : 0.0;
        out[2 * f] = static_cast<int16_t>(out[2 * f] * gain);
        out[2 * f + 1] = static_cast<int16_t>(out[2 * f + 1] * gain);
    }
    position_ += static_cast<uint64_t>(frames);
    // A file whose events end before its length says (only the last note's release is left)
    // ends when that has died away too.
    const bool done = position_ >= end || (api_.fluid_player_get_status(player_) == FLUID_PLAYER_DONE &&
                                            api_.fluid_synth_get_active_voice_count(synth_) == 0);
    if (done)
        Halt();
    return done;
}

} // namespace dx
