/*
 * Binds component types to the names that scene files use, in one call that also registers the
 * audio components. It has to run before a scene naming these types is loaded.
 */
#include "music/sound_registration.hpp"

#include "engine/audio/audio_components.hpp"
#include "music/audio_manager.hpp"
#include "music/piano_sound.hpp"
#include "music/sound_components.hpp"
#include "music/stage_health.hpp"

namespace nf {

// Each string is the lookup key, independent of the C++ class name: renaming a class leaves scenes
// working, while changing its string breaks scenes that use the old one.
void RegisterSoundAndStageComponents() {
    RegisterAudioComponents();
    ComponentRegistry::Register<AudioManager2>("AudioManager2");
    ComponentRegistry::Register<SoundManager>("SoundManager");
    ComponentRegistry::Register<PlayOnEnable>("PlayOnEnable");
    ComponentRegistry::Register<PlaySoundOnEnable>("PlaySoundOnEnable");
    ComponentRegistry::Register<PlaySoundOnDisable>("PlaySoundOnDisable");
    ComponentRegistry::Register<PlaySoundTrigger>("PlaySoundTrigger");
    ComponentRegistry::Register<PianoSoundController>("PianoSoundController");
    ComponentRegistry::Register<Setting>("Setting");
    ComponentRegistry::Register<PlayerHealth2>("PlayerHealth2");
    ComponentRegistry::Register<TapAreaController>("TapAreaController");
    ComponentRegistry::Register<TapAreaGroupButton>("TapAreaGroupButton");
}

}  // namespace nf
