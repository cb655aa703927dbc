#pragma once
// The audio and video components: thin scene-object wrappers over the voice and the video
// clock. Fields in scene files:
//   AudioSource: "clip" (logical path), "volume", "pitch", "loop", "mute", "playOnAwake"
//   VideoPlayer: "url" (content path of a media file), "length", "playbackSpeed",
//                "isLooping", "playOnAwake"
// File values are applied when the component wakes; at run time use the voice's own
// setters (SetVolume, ...). A source stops when its component is disabled or destroyed.
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/video_player.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/component.hpp"

namespace nf {

class AudioSource : public Behaviour, public AudioVoice {
public:
    AssetRef<AudioClip> clipAsset;
    float initialVolume = 1.0f;
    float initialPitch = 1.0f;
    bool initialLoop = false;
    bool initialMute = false;
    bool playOnAwake = false;

    static void VisitFields(FieldVisitor& v, AudioSource& s) {
        v.field("clip", s.clipAsset);
        v.field("volume", s.initialVolume);
        v.field("pitch", s.initialPitch);
        v.field("loop", s.initialLoop);
        v.field("mute", s.initialMute);
        v.field("playOnAwake", s.playOnAwake);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class VideoPlayer : public MonoBehaviour, public VideoClock {
public:
    std::string initialUrl;
    double initialLength = 0.0;
    float initialSpeed = 1.0f;
    bool initialLooping = false;
    bool playOnAwake = false;

    static void VisitFields(FieldVisitor& v, VideoPlayer& s) {
        v.field("url", s.initialUrl);
        v.field("length", s.initialLength);
        v.field("playbackSpeed", s.initialSpeed);
        v.field("isLooping", s.initialLooping);
        v.field("playOnAwake", s.playOnAwake);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// Registers the audio components and the clip and mixer loaders, and installs the audio
// clock hook (once per process).
void RegisterAudioComponents();

}  // namespace nf
