#pragma once
// The game's audio service: one music source with a cross-fade and an optional loop range,
// a pool of effect sources and a pool of voice sources, clips loaded by name from the
// content folder ("Audio/" + name), and the three volumes and the music loop flag kept in
// the preferences.
//
//   AudioManager2::Instance()->PlaySFX("confirmMenu", "", -1);
//   AudioManager2::Instance()->PlayBGMusic(clip, true);      // fades the old track out
//
// Our choices where a plain reading would hurt the player:
// - The on/off switches (MusicOn, EffectOn, Mute) remember the volume they silenced and
//   put it back when switched on again; they never replace the player's chosen volume
//   with a fixed default (0.3 or 0.5 is used only when nothing was ever chosen).
// - A cross-fade runs from the full music volume to silence and back to the full volume
//   (the fade factor goes 1 -> 0 -> 1 over 0.3 s each way); a newer fade replaces a
//   running one, and a volume change during a fade applies at the current fade factor.
// - A loop range waits on the clip it was started for and leaves any other clip alone;
//   a range played once ends with a scheduled stop on the audio clock at the range's end.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/component.hpp"
#include "foundation/singleton.hpp"

namespace nf {

enum class AudioChannel : int { Background = 0, Voice = 1, SFX = 2 };

struct AudioPrefKeys {
    static constexpr const char* BackgroundFolder = "Audio/";
    static constexpr const char* SfxFolder = "Audio/";
    static constexpr const char* VoiceFolder = "Audio/";
    static constexpr const char* MusicVolumeKey = "MUSIC_VOLUME_KEY";
    static constexpr const char* SfxVolumeKey = "SFX_VOLUME_KEY";
    static constexpr const char* VoiceVolumeKey = "VOICES_VOLUME_KEY";
    static constexpr const char* BgmLoopKey = "BGM_ISLOOP_KEY";
    static constexpr const char* AllSoundKey = "ALL_SOUND_KEY";
    // The volume a switch silenced, to be given back when it is switched on again.
    static constexpr const char* MusicVolumeBeforeOffKey = "MUSIC_VOLUME_BEFORE_OFF_KEY";
    static constexpr const char* SfxVolumeBeforeOffKey = "SFX_VOLUME_BEFORE_OFF_KEY";
    static constexpr const char* VoiceVolumeBeforeOffKey = "VOICES_VOLUME_BEFORE_OFF_KEY";
};

class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    virtual void StopBGM() = 0;
    virtual void PauseBGM() = 0;
    virtual void Mute(bool mute) = 0;
    virtual void MusicOn(bool on) = 0;
    virtual void EffectOn(bool on) = 0;
    virtual void PlaySFX(const std::string& name, const std::string& folder, float volume) = 0;
    virtual void PlayBGMusic(const std::string& name) = 0;
    virtual void SetBGMLoop(bool loop) = 0;
    virtual void SetAudioSourceSFXMax(int limit) = 0;
    virtual void SetAudioSourceVoiceMax(int limit) = 0;
    virtual void PlayVoiceClip(const std::string& name) = 0;
    virtual void ChangeMasterVolume(float v) = 0;
    virtual void ChangeBGMusicVolume(float v) = 0;
    virtual void ChangeSFXVolume(float v) = 0;
    virtual void ChangeVoiceVolume(float v) = 0;
    virtual bool IsMute() = 0;
    // Raw pointers valid for the current call only.
    virtual AudioSource* GetAudioSourceVoice() = 0;
    virtual AudioSource* GetAudioSourceSFX() = 0;
};

class AudioManager2 : public SingletonComponent<AudioManager2>, public IAudioManager {
public:
    static constexpr float DEFAULT_MUSIC_VALUE = 0.3f;
    static constexpr float DEFAULT_VOLUME_VALUE = 0.5f;
    static constexpr float kFadeSeconds = 0.3f;

    Handle<AudioSource> bgmSource;
    std::vector<Handle<AudioSource>> audioSourcesSFX;
    std::vector<Handle<AudioSource>> audioSourcesVoices;
    RoutineHandle loopRoutine;
    int sfxSourceLimit = 6;
    int voiceSourceLimit = 6;

    static void VisitFields(FieldVisitor& v, AudioManager2& self) {
        v.field("sfxSourceLimit", self.sfxSourceLimit);
        v.field("voiceSourceLimit", self.voiceSourceLimit);
    }

    // Instance(): the manager of the run, found or made on its own object (which carries
    // the music source) and kept across scene changes.

    // ---- persistent properties (each read goes to the preferences) ----
    float musicVolume() const;
    void setMusicVolume(float v);
    float sfxVolume() const;
    void setSfxVolume(float v);
    float voiceVolume() const;
    void setVoiceVolume(float v);
    bool bgmISLOOP() const;
    void setBgmISLOOP(bool loop);
    float AllSoundValue() const;
    void setAllSoundValue(float v);

    // ---- IAudioManager ----
    void StopBGM() override;
    void PauseBGM() override;
    void Mute(bool mute) override;
    void MusicOn(bool on) override;
    void EffectOn(bool on) override;
    void PlaySFX(const std::string& name, const std::string& folder, float volume) override;
    void PlayBGMusic(const std::string& name) override;
    void SetBGMLoop(bool loop) override;
    void SetAudioSourceSFXMax(int limit) override { sfxSourceLimit = limit; }
    void SetAudioSourceVoiceMax(int limit) override { voiceSourceLimit = limit; }
    void PlayVoiceClip(const std::string& name) override;
    void ChangeMasterVolume(float v) override;
    void ChangeBGMusicVolume(float v) override;
    void ChangeSFXVolume(float v) override;
    void ChangeVoiceVolume(float v) override;
    bool IsMute() override;
    AudioSource* GetAudioSourceVoice() override;
    AudioSource* GetAudioSourceSFX() override;

    // ---- further operations ----
    void PlayBGMusic(const AudioClipPtr& clip, bool fade);
    void PlaySFX(const AudioClipPtr& clip, const std::string& folder);
    void SetBGMLoop(bool isLoop, float loopStart, float loopEnd);
    AudioClipPtr GetBgmClip() const;
    // folder + name from the content folder ("" folder: the channel's); null when absent.
    AudioClipPtr LoadClip(AudioChannel channel, const std::string& name, const std::string& folder);
    static std::string GetChannelFolder(AudioChannel channel);

    // The current cross-fade factor of the music (1 when no fade runs).
    float fadeFactor() const { return fade_; }

    void Awake() override;

private:
    AudioSource* PooledSource(std::vector<Handle<AudioSource>>& pool, int limit, float volume);
    void PlayOnPool(const AudioClipPtr& clip, AudioSource* source, float volume);
    void ApplyMusicVolume();
    Coroutine FadeToClip(AudioClipPtr clip);
    Coroutine SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd);

    float fade_ = 1.0f;
    RoutineHandle fadeRoutine_;
};

}  // namespace nf
