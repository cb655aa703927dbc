/*
 * Plays clips through AudioManager2 when objects are enabled, disabled or triggered, and runs
 * SoundManager's music switch and beat click. SoundManager adds its own source in Awake and
 * applies the saved "Sound" preference in Start, with on as the default.
 */
#include "music/sound_components.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/store/prefs.hpp"
#include "music/audio_manager.hpp"

namespace nf {
namespace {

void PlayEach(const AudioClipList& clips) {
    AudioManager2* audio = AudioManager2::Instance();
    for (const AssetRef<AudioClip>& c : clips) audio->PlaySFX(c.shared(), "");
}

}  // namespace

void PlayOnEnable::OnEnable() {
    // A particle effect on the same object plays with it once the engine has particles.
    if (!soundFx.empty()) AudioManager2::Instance()->PlaySFX(soundFx, "", -1.0f);
}

void PlaySoundOnEnable::OnEnable() { PlayEach(listAudioClip); }
void PlaySoundOnDisable::OnDisable() { PlayEach(listAudioClip); }
void PlaySoundTrigger::Trigger() { PlayEach(listAudioClip); }

// ---- SoundManager ----

void SoundManager::Awake() {
    if (!EnsureSingleInstance()) return;
    SFX = gameObject()->AddComponent<AudioSource>();
}

void SoundManager::Start() { Sounds(PlayerPrefs::GetInt("Sound", 1) == 1); }

void SoundManager::Sounds(bool on) {
    if (AudioMixer* mixer = mainMixer.get()) mixer->SetFloat("Music Volume", on ? 0.0f : -80.0f);
}

void SoundManager::BitSound() {
    if (AudioSource* s = SFX.get()) {
        const AssetRef<AudioClip>& clip = bitCount == 0 ? blip : blop;
        if (clip) {
            s->SetClip(clip.shared());
            s->Play();
        }
    }
    // Advances even when no source or clip was available, so the pattern keeps step with the
    // beats: 0, 1, 2, 3, then 0 again.
    bitCount = bitCount + 1 > 3 ? 0 : bitCount + 1;
}

}  // namespace nf
