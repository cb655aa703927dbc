/*
 * Registers this folder's component types by name, two directly and the rest through the mode-lock
 * and song-list helpers.
 */
#include "progression/progression_registration.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"
#include "progression/character_select.hpp"
#include "progression/custom_song_converter.hpp"
#include "progression/mode_locker.hpp"
#include "progression/song_ui.hpp"

namespace nf {

void RegisterProgressionComponents() {
    ComponentRegistry::Register<RhythmDataConverter>("RhythmDataConverter");
    ComponentRegistry::Register<CharacterSelect>("CharacterSelect");
    RegisterModeLockComponents();
    RegisterSongListComponents();
}

}  // namespace nf
