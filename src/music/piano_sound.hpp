#pragma once
// Sung and played notes: one-shot samples on pooled sound objects, pitched from a note
// number. The character-test mode loads a character's voice samples per lane, sets their
// base notes and plays a lane's sample when a note is touched; the piano path plays one
// recorded sample per key of an 88-key range (notes 21 to 108).
//
// Each sound plays for its length, then fades to silence over 0.3 s and goes back to the
// pool; the pool grows to the most sounds heard at once and never shrinks.
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/object.hpp"
#include "foundation/object_pool.hpp"
#include "foundation/singleton.hpp"

namespace nf {

class PianoSoundController : public SingletonComponent<PianoSoundController> {
public:
    static constexpr int START_INDEX_NOTE = 21;
    static constexpr int END_INDEX_NOTE = 108;
    static constexpr float kReleaseSeconds = 0.3f;
    static constexpr const char* kMixerPath = "PianoSound/PianoMixer";

    AssetRef<AudioClip> Instrument1{std::string("PianoSound/Instrument1")};
    std::vector<AssetRef<AudioClip>> customInstruments;   // one sample per lane
    int offset = 60;
    std::vector<int> defaultInstOffsets{60, 62, 64, 66};
    std::vector<int> InstOffsets{48, 50, 52, 54};
    AudioMixerGroup mixer;
    std::vector<AssetRef<AudioClip>> listPianoNotes;      // index = note number - 21
    float volume = 0.0f;
    std::string offsetText;                               // what the offset label shows

    static void VisitFields(FieldVisitor& v, PianoSoundController& s) {
        v.field("Instrument1", s.Instrument1);
        v.field("customInstruments", s.customInstruments);
        v.field("offset", s.offset);
        v.field("defaultInstOffsets", s.defaultInstOffsets);
        v.field("InstOffsets", s.InstOffsets);
        v.field("listPianoNotes", s.listPianoNotes);
    }

    PianoSoundController();

    // Plays sample at 2^((note - the lane's base note) / 12) for length seconds.
    void PlaySound(int noteNumber, float length, float volume, const AudioClipPtr& sample, int lane);
    // Four base notes, else the defaults.
    void SetInstOffsets(const std::vector<int>& offsets);
    // The piano path at the given volume; the third argument has no effect.
    void playSound(int noteNumber, float length, int unused, float volume);
    bool checkInit() const { return true; }
    // The offset slider's handler: the value cut to a whole number toward zero.
    void UpdateOffsetInst(float sliderValue);

    ObjectPool soundPool;   // the sound objects

    // Sound objects made so far, and those free now (tests and tools).
    int pooledCount() const { return int(soundPool.activeObjects().size() + soundPool.freeObjects().size()); }
    int freeCount() const { return int(soundPool.freeObjects().size()); }

    void Awake() override;

protected:
    void OnDestroy() override;

private:
    AudioSource* TakeSoundObject();
    void PlayPiano(int noteNumber, float length, bool quiet);
    Coroutine backSoundToCache(Handle<AudioSource> source, float length);

    std::shared_ptr<AudioMixer> mixerAsset_;
};

// A two-state sound switch of the settings screens: its preference (1 on, 0 off, on when
// missing) and the SoundManager's music switch.
class Setting : public MonoBehaviour {
public:
    std::string settingName;
    Handle<SceneObject> on;
    Handle<SceneObject> off;
    bool isOn = true;

    static void VisitFields(FieldVisitor& v, Setting& s) {
        v.field("settingName", s.settingName);
        v.field("on", s.on);
        v.field("off", s.off);
    }

    void ChangeSetting();

protected:
    void Awake() override;

private:
    void Show();
};

}  // namespace nf
