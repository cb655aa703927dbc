/*
 * Holds the one process-wide player for screen sounds; ScreenSound returns a reference, so
 * assigning to it swaps the player until the reset restores the default.
 */
#include "gameplay/screen_sound.hpp"

#include "engine/core/process_state.hpp"
#include "music/audio_manager.hpp"

namespace nf {
namespace {

ScreenSoundPlayer DefaultPlayer() {
    return [](const std::string& name) {
        if (AudioManager2* a = AudioManager2::Instance()) a->PlaySFX(name, "", -1.0f);
    };
}

}  // namespace

ScreenSoundPlayer& ScreenSound() {
    static ScreenSoundPlayer player = DefaultPlayer();
    return player;
}

NF_REGISTER_RESET("gameplay.screen_sound", [] { ScreenSound() = DefaultPlayer(); });

}  // namespace nf
