#include "platform/dx/musicsynth.h"

#include <algorithm>
#include <cstring>

namespace dx {

namespace {

void Configure(const fluid::Api& api, fluid_settings_t* settings, const MusicSynth::Settings& s)
{
    api.fluid_settings_setnum(settings, "synth.sample-rate", s.rate);
    api.fluid_settings_setint(settings, "synth.polyphony", s.polyphony);
    api.fluid_settings_setint(settings, "synth.dynamic-sample-loading", s.dynamicSamples ? 1 : 0);
}

} // namespace

MusicSynth::MusicSynth(const fluid::Api& api, const Settings& settings, const std::string& soundFont) : api_(api)
{
    // A fresh synthesiser warns on every channel that it has no preset yet, before it gets the
    // soundfont; errors are still written.
    api_.fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    settings_ = api_.new_fluid_settings();
    homeSettings_ = api_.new_fluid_settings();
    if (!settings_ || !homeSettings_)
        return;
    Configure(api_, settings_, settings);
    gain_ = settings.gain;
    // The soundfont's home: one voice, no effects, the least a synthesiser takes.
    Configure(api_, homeSettings_, {settings.rate, 1, settings.dynamicSamples, settings.gain});
    api_.fluid_settings_setint(homeSettings_, "synth.reverb.active", 0);
    api_.fluid_settings_setint(homeSettings_, "synth.chorus.active", 0);
    home_ = api_.new_fluid_synth(homeSettings_);
    if (!home_ || soundFont.empty())
        return;
    const int id = api_.fluid_synth_sfload(home_, soundFont.c_str(), 1);
    if (id != FLUID_FAILED)
        font_ = api_.fluid_synth_get_sfont_by_id(home_, id);
}

MusicSynth::~MusicSynth()
{
    Halt();
    if (home_)
        api_.delete_fluid_synth(home_);
    if (homeSettings_)
        api_.delete_fluid_settings(homeSettings_);
    if (settings_)
        api_.delete_fluid_settings(settings_);
}

fluid_synth_t* MusicSynth::NewSynth()
{
    fluid_synth_t* synth = settings_ ? api_.new_fluid_synth(settings_) : nullptr;
    if (!synth)
        return nullptr;
    api_.fluid_synth_set_gain(synth, gain_);
    if (font_)
        api_.fluid_synth_add_sfont(synth, font_);
    return synth;
}

// The borrowed soundfont goes back first: a synthesiser frees the soundfonts in its list.
void MusicSynth::DeleteSynth()
{
    if (!synth_)
        return;
    if (font_)
        api_.fluid_synth_remove_sfont(synth_, font_);
    api_.delete_fluid_synth(synth_);
    synth_ = nullptr;
}

bool MusicSynth::Start(std::span<const uint8_t> midi, uint64_t frames, uint64_t fadeFrames)
{
    Halt();
    synth_ = NewSynth();
    if (!synth_)
        return false;
    fluid_player_t* player = api_.new_fluid_player(synth_);
    // The player copies the bytes.
    if (!player || api_.fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK ||
        api_.fluid_player_play(player) != FLUID_OK) {
        if (player)
            api_.delete_fluid_player(player);
        DeleteSynth();
        return false;
    }
    player_ = player;
    position_ = 0;
    frames_ = frames;
    fadeFrames_ = fadeFrames;
    return true;
}

// The notes still sounding and the effects' tails go with the play's synthesiser.
void MusicSynth::Halt()
{
    if (!player_)
        return;
    api_.delete_fluid_player(player_);
    player_ = nullptr;
    DeleteSynth();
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
