#pragma once
// Small sound components: effects played when a scene object is shown, hidden or
// triggered, and SoundManager, the mixer-based music switch with its two-clip beat click.
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/asset_ref.hpp"
#include "foundation/singleton.hpp"
#include "foundation/do_trigger.hpp"

namespace nf {

using AudioClipList = std::vector<AssetRef<AudioClip>>;

// Plays the effect named soundFx each time it is enabled (also when its object is shown).
class PlayOnEnable : public MonoBehaviour {
public:
    std::string soundFx;
    static void VisitFields(FieldVisitor& v, PlayOnEnable& s) { v.field("soundFx", s.soundFx); }

protected:
    void OnEnable() override;
};

// Each plays every clip of its list in order as an effect; an empty entry logs "Not found"
// and the rest still play.
class PlaySoundOnEnable : public MonoBehaviour {
public:
    AudioClipList listAudioClip;
    static void VisitFields(FieldVisitor& v, PlaySoundOnEnable& s) { v.field("listAudioClip", s.listAudioClip); }

protected:
    void OnEnable() override;
};

class PlaySoundOnDisable : public MonoBehaviour {
public:
    AudioClipList listAudioClip;
    static void VisitFields(FieldVisitor& v, PlaySoundOnDisable& s) { v.field("listAudioClip", s.listAudioClip); }

protected:
    void OnDisable() override;
};

class PlaySoundTrigger : public DoTrigger {
public:
    AudioClipList listAudioClip;
    static void VisitFields(FieldVisitor& v, PlaySoundTrigger& s) { v.field("listAudioClip", s.listAudioClip); }
    void Trigger() override;
};

// The older music switch: the mixer's exposed "Music Volume" at 0 dB (on) or -80 dB (off),
// and a beat click that plays blip once, then blop three times, and again.
class SoundManager : public SingletonComponent<SoundManager> {
public:
    Handle<AudioSource> SFX;
    AssetRef<AudioMixer> mainMixer{std::string("Audio/MainMixer")};
    AssetRef<AudioClip> blip{std::string("Audio/blip")};
    AssetRef<AudioClip> blop{std::string("Audio/blop")};
    int bitCount = 0;

    static void VisitFields(FieldVisitor& v, SoundManager& s) {
        v.field("mainMixer", s.mainMixer);
        v.field("blip", s.blip);
        v.field("blop", s.blop);
    }

    void Sounds(bool on);
    void BitSound();

    void Awake() override;

protected:
    void Start() override;
};

}  // namespace nf
