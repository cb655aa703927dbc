#pragma once
// Audio sources and the process-wide audio system.
//
// AudioVoice is everything an audio source does; the engine's AudioSource component is a
// thin wrapper that owns one AudioVoice (or derives from it) and forwards to it. Copying a
// voice copies its settings (clip, volume, pitch, loop, mute, output group) into a new,
// stopped voice, which is what cloning a component needs; moving keeps the playback.
//
// Playback rules:
// - Play(): from the current position (0 after Stop, at the clip's end, or what was set
//   with SetTime while stopped); a paused voice resumes; a playing voice restarts at 0.
//   Play clears a scheduled end. No clip (or an unloaded one): nothing happens.
// - Pause() keeps the position, UnPause() resumes; Stop() ends the clip and every one-shot
//   and puts the position at 0. One-shots are paused and resumed with the voice.
// - PlayOneShot(clip, volumeScale) plays a clip once on top of whatever the voice plays;
//   any number overlap. They follow the voice's volume, pitch, mute and output group.
// - isPlaying() is true while the clip or any one-shot sounds (false while paused).
// - Pitch is the playback speed: the position advances by pitch seconds per second
//   (clamped to [0, 16]). Volume is clamped to [0, 1]. Mute silences but time goes on.
// - time()/SetTime() are seconds of the clip, timeSamples()/SetTimeSamples() frames of the
//   clip; writes are clamped to [0, length].
// - SetScheduledEndTime(t): the clip stops (as Stop) when the audio system's clock
//   (AudioSystem::time(), a dspTime-like clock in seconds) reaches t.
// - Audio is never time-scaled: the frame loop passes unscaled dt.
//
// Backends:
// - Headless (no device attached, the default): AudioSystem::Update / AdvanceHeadless(dt)
//   advance the clock by dt and each playing voice by dt × pitch, stopping at the clip's
//   end unless looping, and record the volume and pitch of each playing voice.
// - Device (AttachDevice, done by the SDL backend): the device thread calls Render, which
//   mixes every voice; the clock is the device's frame count. A voice's position read while
//   playing is interpolated from the last mixed buffer by the time since that callback,
//   never beyond the mixed frames and never backwards.
//
// Threads: game code calls everything from the main thread; the device thread calls only
// Render. Both sides take detail::AudioMutex().
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace nf {

class AudioSystem;

namespace detail {
struct VoiceSlot;
}

// What AdvanceHeadless saw for one playing voice in one step.
struct AudioRecord {
    uint64_t voiceId = 0;
    std::string clipName;   // the voice's clip (empty when only one-shots play)
    double systemTime = 0;  // the clock after the step
    float time = 0;         // the voice's position after the step, seconds
    float volume = 0;       // the voice's own volume (0 when muted)
    float pitch = 0;
    float gain = 0;         // volume × group gains: what the mixer would apply
    int oneShots = 0;
};

class AudioVoice {
public:
    explicit AudioVoice(std::shared_ptr<AudioSystem> system = nullptr);   // null: the process-wide one
    ~AudioVoice();
    AudioVoice(const AudioVoice& other);
    AudioVoice& operator=(const AudioVoice& other);   // settings only; own playback kept
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;

    uint64_t id() const;

    void SetClip(AudioClipPtr clip);   // a different clip stops the current one
    AudioClipPtr clip() const;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);
    bool isPlaying() const;
    bool isPaused() const;

    float volume() const;
    void SetVolume(float v);
    float pitch() const;
    void SetPitch(float p);
    bool loop() const;
    void SetLoop(bool loop);
    bool mute() const;
    void SetMute(bool mute);
    AudioMixerGroup outputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(AudioMixerGroup group);

    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int frames);

    void SetScheduledEndTime(double systemTime);
    std::optional<double> scheduledEndTime() const;

private:
    std::shared_ptr<AudioSystem> system_;
    std::shared_ptr<detail::VoiceSlot> slot_;
};

class AudioSystem {
    struct Token {};

public:
    static constexpr size_t kMaxRecords = 65536;

    static std::shared_ptr<AudioSystem> Create();
    static const std::shared_ptr<AudioSystem>& Instance();

    explicit AudioSystem(Token);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio clock in seconds (dspTime-like): headless, the sum of the advanced steps;
    // with a device, its frames consumed plus the time since the last callback.
    double time() const;

    // The per-frame call: advances the headless clock when no device is attached (also the
    // silent fallback when no device could be opened); does nothing with a device.
    void Update(float unscaledDt);
    void AdvanceHeadless(float unscaledDt);

    // Device side. AttachDevice switches to mixing (the clock continues from its value);
    // DetachDevice returns to the headless clock.
    void AttachDevice(int sampleRate, int bufferFrames);
    void DetachDevice();
    bool hasDevice() const;
    int outputRate() const;
    // Mixes frames of interleaved stereo float into out (overwrites). Device thread.
    void Render(float* out, int frames);
    uint64_t framesMixed() const;   // device frames rendered since AttachDevice

    // Output capture for real-time analysers: while on, every rendered buffer is kept as
    // mono samples (at outputRate), at most kMaxCapturedFrames of the newest. Any thread.
    static constexpr size_t kMaxCapturedFrames = 48000;
    void SetOutputCapture(bool on);
    // Moves the captured samples (oldest first) into out; returns how many.
    size_t TakeCapturedOutput(std::vector<float>& out);

    int voiceCount() const;
    int playingCount() const;

    std::vector<AudioRecord> records() const;
    void ClearRecords();

private:
    friend class AudioVoice;
    using Clock = std::chrono::steady_clock;

    void AddSlotLocked(const std::shared_ptr<detail::VoiceSlot>& slot);
    void RemoveSlotLocked(const detail::VoiceSlot* slot);
    double DeviceTimeLocked() const;
    double FramesSinceCallbackLocked() const;   // device frames, clamped to the last buffer
    double ReportedPositionLocked(const detail::VoiceSlot& s) const;

    // All guarded by detail::AudioMutex().
    std::vector<std::shared_ptr<detail::VoiceSlot>> slots_;
    uint64_t nextId_ = 1;
    double headlessTime_ = 0;
    bool device_ = false;
    int rate_ = 48000;
    int bufferFrames_ = 512;
    double deviceBaseTime_ = 0;
    uint64_t framesMixed_ = 0;        // after the last callback
    uint64_t lastCallbackFrames_ = 0; // size of the last callback
    uint64_t callbacks_ = 0;
    Clock::time_point lastCallback_{};
    mutable double lastReportedTime_ = 0;
    std::deque<AudioRecord> records_;
    bool capture_ = false;
    std::deque<float> captured_;
};

}  // namespace nf
