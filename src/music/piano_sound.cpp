/*
 * Plays notes on pooled audio sources and drives a saved sound switch. PlaySound and PlayPiano
 * both take a source from TakeSoundObject, set its clip, pitch and volume, start it and hand it to
 * backSoundToCache, which waits, fades it out and returns it to the pool. A reused source still
 * holds the last sound's settings, so each path must set all three before Play.
 */
#include "music/piano_sound.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "engine/tween/tween.hpp"
#include "music/sound_components.hpp"

namespace nf {
namespace {

std::string PianoNotePath(int note) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "PianoSound/Notes/piano_%03d", note);
    return buf;
}

// Frequency ratio of n equal-tempered semitones: 12 gives 2 (an octave up), -12 gives 0.5.
float Semitones(float n) { return std::pow(2.0f, n / 12.0f); }

}  // namespace

PianoSoundController::PianoSoundController() {
    for (int lane = 0; lane < 4; ++lane)
        customInstruments.emplace_back("PianoSound/voice_lane" + std::to_string(lane));
    for (int n = START_INDEX_NOTE; n <= END_INDEX_NOTE; ++n) listPianoNotes.emplace_back(PianoNotePath(n));
}

// The mixer group must be chosen before the first sound, because TakeSoundObject assigns it only
// when it creates a source. Without a "Piano" group the mixer's master is used.
void PianoSoundController::Awake() {
    if (!EnsureSingleInstance()) return;
    soundPool = ObjectPool{};
    mixerAsset_ = AudioMixer::LoadFromContent(kMixerPath);
    if (mixerAsset_) {
        mixer = mixerAsset_->FindGroup("Piano");
        if (!mixer) mixer = mixerAsset_->master();
    }
    offsetText = "Offset: " + std::to_string(offset);
}

void PianoSoundController::OnDestroy() {
    Tweens::KillByTarget(this);
}

AudioSource* PianoSoundController::TakeSoundObject() {
    AudioSource* source = nullptr;
    if (SceneObject* go = soundPool.TakeFromPool()) source = go->GetComponent<AudioSource>();
    if (!source) {
        SceneObject* go = SceneObject::Create("PianoSound", gameObject());
        source = go->AddComponent<AudioSource>();
        source->SetClip(Instrument1.shared());
        source->SetOutputAudioMixerGroup(mixer);
        soundPool.AddActive(go);
    }
    // A returned source has been faded to silence but not stopped, so it may still be running
    // here.
    if (source->isPlaying()) source->Stop();
    return source;
}

void PianoSoundController::PlaySound(int noteNumber, float length, float vol, const AudioClipPtr& sample,
                                     int lane) {
    if (lane < 0 || size_t(lane) >= InstOffsets.size()) {
        Debug::LogError("PlaySound: no base note for lane " + std::to_string(lane));
        return;
    }
    AudioSource* s = TakeSoundObject();
    s->SetClip(sample);
    if (s->isPlaying()) s->Stop();
    s->SetVolume(vol);
    // With the initial InstOffsets, note 62 on lane 1 (base 50) is 12 semitones up and plays at
    // pitch 2.
    s->SetPitch(Semitones(float(noteNumber - InstOffsets[size_t(lane)])));
    s->Play();
    StartCoroutine(backSoundToCache(s, length));
}

void PianoSoundController::SetInstOffsets(const std::vector<int>& offsets) {
    InstOffsets = offsets.size() == 4 ? offsets : defaultInstOffsets;
}

// The volume is stored in the member because PlayPiano reads it from there; it stays in force
// until the next call.
void PianoSoundController::playSound(int noteNumber, float length, int /*unused*/, float vol) {
    volume = vol;
    PlayPiano(noteNumber, length, false);
}

void PianoSoundController::PlayPiano(int n, float length, bool quiet) {
    AudioSource* s = TakeSoundObject();
    if (n < START_INDEX_NOTE || n > END_INDEX_NOTE) {
        Debug::LogWarning("PLAY UNWANT NOTE ID " + std::to_string(n));
        s->SetClip(Instrument1.shared());
        // Outside the recorded keys Instrument1 is repitched instead: note 110 with offset 60
        // gives 5 semitones, a pitch of about 1.33.
        s->SetPitch(Semitones(float(n - 45 - offset)));
    } else {
        // Each key has its own recording, so the pitch goes back to 1 in case the pooled source
        // was last used for a shifted note.
        s->SetPitch(1.0f);
        s->SetClip(listPianoNotes.size() > size_t(n - START_INDEX_NOTE)
                       ? listPianoNotes[size_t(n - START_INDEX_NOTE)].shared()
                       : nullptr);
    }
    s->SetVolume(quiet ? volume - 0.4f : volume);
    s->Play();
    StartCoroutine(backSoundToCache(s, length));
}

void PianoSoundController::UpdateOffsetInst(float sliderValue) {
    offset = int(std::trunc(sliderValue));
    offsetText = "Offset: " + std::to_string(offset);
}

// A length of zero or less skips the wait and starts the fade at once. The source is held by
// handle and checked again after the wait and in each tween callback, since it can be destroyed
// meanwhile; it then never goes back to the pool.
Coroutine PianoSoundController::backSoundToCache(Handle<AudioSource> source, float length) {
    if (length > 0.0f) co_yield WaitForSeconds{length};
    if (!source) co_return;
    Handle<PianoSoundController> self = this;
    Tweens::To([source] { return source ? source->volume() : 0.0f; },
               [source](float v) {
                   if (source) source->SetVolume(v);
               },
               0.0f, kReleaseSeconds)
        .SetTarget(this, [self] { return bool(self); })
        .OnComplete([self, source] {
            // Back to the pool; the object stays active and its source is stopped when
            // it is taken again.
            if (self && source) self->soundPool.ReturnToPool(source->gameObject());
        });
}

// ---- Setting ----

void Setting::Awake() {
    // A stored value other than 1 reads as off. Only the two objects are updated here; the mixer
    // is left alone until ChangeSetting.
    isOn = PlayerPrefs::GetInt(settingName, 1) == 1;
    Show();
}

void Setting::Show() {
    if (SceneObject* o = on.get()) o->SetActive(isOn);
    if (SceneObject* o = off.get()) o->SetActive(!isOn);
}

void Setting::ChangeSetting() {
    isOn = !isOn;
    Show();
    PlayerPrefs::SetInt(settingName, isOn ? 1 : 0);
    SoundManager::Instance()->Sounds(isOn);
}

}  // namespace nf
