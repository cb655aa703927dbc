/*
 * Carries scene-file values into the voice and the video clock when a component wakes, then ties
 * playback to enabling and disabling. The registration function makes both components and their
 * asset loaders known and hooks the audio system into the frame loop.
 */
#include "engine/audio/audio_components.hpp"

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/store/files.hpp"

namespace nf {

void AudioSource::Awake() {
    // With no clip resolved, SetClip is skipped and the other settings still apply.
    if (auto c = clipAsset.shared()) SetClip(c);
    SetVolume(initialVolume);
    SetPitch(initialPitch);
    SetLoop(initialLoop);
    SetMute(initialMute);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void VideoPlayer::Awake() {
    if (!initialUrl.empty()) {
        // A refused path is logged and leaves the url unset; the remaining settings are applied
        // all the same.
        if (auto file = files::JoinRooted(files::ContentPath(), initialUrl)) SetUrl(*file);
        else Debug::LogError("VideoPlayer: refused url " + initialUrl);
    }
    if (initialLength > 0.0) SetLength(initialLength);
    SetPlaybackSpeed(initialSpeed);
    SetLooping(initialLooping);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

// Pauses where AudioSource stops.
void VideoPlayer::OnDisable() { Pause(); }

void VideoPlayer::Update() { Advance(Time::unscaledDeltaTime); }

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<VideoPlayer>();
    // Guards the loaders and the frame hook, while the component registrations above run on every
    // call. A second hook would advance the voices twice per frame.
    static bool once = false;
    if (once) return;
    once = true;
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg", ".flac", ".mp3"},
                                         [](const std::filesystem::path& file, const std::string&) {
                                             // No name is passed, so the clip is named after the
                                             // file's stem.
                                             return AudioClip::LoadFromFile(file);
                                         });
    Resources::RegisterLoader<AudioMixer>({".json"}, [](const std::filesystem::path& file, const std::string&) {
        return AudioMixer::LoadFromFile(file);
    });
    // Headless: advances every playing voice; with a device attached the device drives it.
    FrameHooks::Add(FramePhase::PreUpdate, [] { AudioSystem::Instance()->Update(Time::unscaledDeltaTime); });
}

}  // namespace nf
