/*
 * Plays clips on voices and keeps the clock they are timed by. Each AudioVoice shares a slot of
 * state with its AudioSystem, which walks the slots in one of two ways: Render mixes them into the
 * device's buffer, or, with no device attached, Update advances their positions by the frame time
 * and logs a record for each sounding voice. Attaching or detaching a device hands the clock over
 * without a jump. Between callbacks, times and positions are estimated from the wall clock. Slots
 * and system state are guarded by AudioMutex, and methods ending in Locked expect the caller to
 * hold it.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/audio_lock.hpp"

namespace nf {

namespace detail {

std::mutex& AudioMutex() {
    static std::mutex m;
    return m;
}

// A fire-and-forget play with its own position in clip frames. It takes the voice's pitch, gain
// and pause state, but goes on when the main clip stops.
struct OneShot {
    AudioClipPtr clip;
    float scale = 1.f;
    double pos = 0;
};

// Owned jointly by the voice and the system's list. The setters keep volume in [0, 1] and pitch in
// [0, 16].
struct VoiceSlot {
    uint64_t id = 0;
    AudioClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    AudioMixerGroup group;

    bool playing = false;   // the clip (not the one-shots) is playing or paused
    bool paused = false;
    double pos = 0;         // clip frames
    std::vector<OneShot> oneShots;
    std::optional<double> scheduledEnd;

    // The last mix, for reading the position between device callbacks.
    uint32_t disc = 0;           // bumped whenever the position jumps
    uint64_t mixCallback = 0;    // the callback that mixed it; 0 = nothing to interpolate
    double mixStartPos = 0;
    double mixStartPlayed = 0;
    double mixStep = 0;
    double mixFrames = 0;
    double played = 0;           // clip frames advanced, running total
    // The jump count and running total at the last reported position. The starting value matches
    // no early jump count, so a first report is not held to an older one.
    mutable uint32_t reportDisc = std::numeric_limits<uint32_t>::max();
    mutable double lastPlayed = 0;

    bool sounding() const { return playing || !oneShots.empty(); }
    // Makes position reads fall back to pos until the next mix, and the new count permits the
    // reported position to go backwards.
    void Jumped() {
        ++disc;
        mixCallback = 0;
    }
    void StopClip() {
        playing = false;
        pos = 0;
        scheduledEnd.reset();
        Jumped();
        // One-shots that are still waiting keep the voice paused; without them a stopped voice
        // must not stay paused.
        if (oneShots.empty()) paused = false;
    }
};

}  // namespace detail

namespace {

using detail::VoiceSlot;

// The sample count must be above 0, because looping takes positions modulo the length.
bool Usable(const AudioClipPtr& c) { return c && c->loadedLocked() && c->samples() > 0; }

float GainOf(const VoiceSlot& s) {
    if (s.mute) return 0.f;
    // Takes the mixer's own lock while AudioMutex is held. Code holding a mixer's lock must
    // therefore not ask for AudioMutex, or the two could deadlock.
    return s.volume * s.group.LinearGain();
}

// Adds n frames of the clip, read from pos with the given step, to stereo out. Returns the
// frames written; ended is set when a non-looping clip ran out.
int MixClip(const AudioClip& clip, double& pos, double step, float gain, bool loop, float* out,
            int n, bool& ended) {
    const float* d = clip.pcmLocked();
    const int len = clip.samples();
    const int ch = clip.channels();
    ended = false;
    int i = 0;
    for (; i < n; ++i) {
        // Tested before reading, because a seek may have left pos at the very end. The modulo also
        // covers a step longer than the clip: position 2003.5 in a clip of 1000 frames becomes
        // 3.5.
        if (pos >= len) {
            if (!loop) {
                ended = true;
                break;
            }
            pos = std::fmod(pos, double(len));
        }
        const int i0 = int(pos);
        // Linear interpolation between neighbouring frames: position 10.25 takes 75% of frame 10
        // and 25% of frame 11.
        const float fr = float(pos - i0);
        int i1 = i0 + 1;
        // The last frame has no successor: a loop blends into frame 0 to avoid a click at the
        // seam, and a single play holds the last frame.
        if (i1 >= len) i1 = loop ? 0 : i0;
        const float* a = d + size_t(i0) * size_t(ch);
        const float* b = d + size_t(i1) * size_t(ch);
        const float l = a[0] + (b[0] - a[0]) * fr;
        // Mono goes to both sides; channels past the second are not heard.
        const float r = ch > 1 ? a[1] + (b[1] - a[1]) * fr : l;
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        pos += step;
    }
    // Settles the position after the last step too, so a clip that runs out exactly at the end of
    // the buffer is reported now and not one callback later.
    if (pos >= len) {
        if (loop) pos = std::fmod(pos, double(len));
        else ended = true;
    }
    return i;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// AudioVoice

AudioVoice::AudioVoice(std::shared_ptr<AudioSystem> system)
    : system_(system ? std::move(system) : AudioSystem::Instance()),
      slot_(std::make_shared<detail::VoiceSlot>()) {
    std::lock_guard lock(detail::AudioMutex());
    system_->AddSlotLocked(slot_);
}

AudioVoice::~AudioVoice() {
    if (!slot_) return;
    std::lock_guard lock(detail::AudioMutex());
    // The voice's own pointer keeps the slot alive until the lock is released, so the slot is
    // freed outside it.
    system_->RemoveSlotLocked(slot_.get());
}

// Registers a fresh slot with its own id in the same system, then copies the settings. A
// moved-from source has no system or slot, so the copy lands in the shared instance with default
// settings.
AudioVoice::AudioVoice(const AudioVoice& other) : AudioVoice(other.system_) { *this = other; }

// Copies settings, not playback: position, one-shots and scheduled end stay as they are, unless a
// different clip stops the current one. The target also stays in its own system.
AudioVoice& AudioVoice::operator=(const AudioVoice& other) {
    if (this == &other || !slot_ || !other.slot_) return *this;
    std::lock_guard lock(detail::AudioMutex());
    auto& d = *slot_;
    const auto& s = *other.slot_;
    if (d.clip != s.clip) {
        d.clip = s.clip;
        d.StopClip();
    }
    d.volume = s.volume;
    d.pitch = s.pitch;
    d.loop = s.loop;
    d.mute = s.mute;
    d.group = s.group;
    return *this;
}

// The slot itself stays in place, so the system's list remains valid and playback goes on under
// the same id.
AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : system_(std::move(other.system_)), slot_(std::move(other.slot_)) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this == &other) return *this;
    // The old slot must leave the system's list first, or it would go on sounding with no voice to
    // stop it.
    if (slot_) {
        std::lock_guard lock(detail::AudioMutex());
        system_->RemoveSlotLocked(slot_.get());
    }
    system_ = std::move(other.system_);
    slot_ = std::move(other.slot_);
    return *this;
}

// Returns the fallback for a moved-from voice, else locks for the rest of the method and names the
// slot s. The mutex is not recursive, so a method using this must not call another that locks.
#define NF_VOICE_LOCK(fallback)                  \
    if (!slot_) return fallback;                 \
    std::lock_guard lock(detail::AudioMutex()); \
    auto& s = *slot_

uint64_t AudioVoice::id() const { return slot_ ? slot_->id : 0; }

void AudioVoice::SetClip(AudioClipPtr clip) {
    NF_VOICE_LOCK();
    // Setting the same clip again does not interrupt it.
    if (s.clip == clip) return;
    s.clip = std::move(clip);
    s.StopClip();
}

AudioClipPtr AudioVoice::clip() const {
    NF_VOICE_LOCK(nullptr);
    return s.clip;
}

// Restarts a playing clip, resumes a paused one and starts a stopped one from its current
// position, so a seek before Play counts. With no usable clip nothing changes.
void AudioVoice::Play() {
    NF_VOICE_LOCK();
    if (!Usable(s.clip)) return;
    if (s.playing && !s.paused) {
        s.pos = 0;
        s.Jumped();
    }
    // A seek may have put a stopped clip at its very end, where it would finish at once.
    if (!s.playing && s.pos >= s.clip->samples()) {
        s.pos = 0;
        s.Jumped();
    }
    s.playing = true;
    s.paused = false;
    // Drops any earlier end time, so an end has to be scheduled after Play.
    s.scheduledEnd.reset();
    s.mixCallback = 0;
}

void AudioVoice::Pause() {
    NF_VOICE_LOCK();
    // A silent voice ignores the pause; otherwise its next one-shot would be held back.
    if (s.sounding()) s.paused = true;
    s.mixCallback = 0;
}

void AudioVoice::UnPause() {
    NF_VOICE_LOCK();
    s.paused = false;
    s.mixCallback = 0;
}

void AudioVoice::Stop() {
    NF_VOICE_LOCK();
    // Cleared before StopClip, which would otherwise leave these one-shots to play on.
    s.oneShots.clear();
    s.StopClip();
    s.paused = false;
}

void AudioVoice::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    NF_VOICE_LOCK();
    if (!Usable(clip)) return;
    if (!std::isfinite(volumeScale)) volumeScale = 0.f;
    // Scales above 1 are allowed. On a paused voice the one-shot waits for UnPause or Play.
    s.oneShots.push_back({std::move(clip), std::max(0.f, volumeScale), 0.0});
}

bool AudioVoice::isPlaying() const {
    NF_VOICE_LOCK(false);
    return s.sounding() && !s.paused;
}

bool AudioVoice::isPaused() const {
    NF_VOICE_LOCK(false);
    return s.sounding() && s.paused;
}

float AudioVoice::volume() const {
    NF_VOICE_LOCK(0.f);
    return s.volume;
}

void AudioVoice::SetVolume(float v) {
    NF_VOICE_LOCK();
    s.volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

float AudioVoice::pitch() const {
    NF_VOICE_LOCK(1.f);
    return s.pitch;
}

void AudioVoice::SetPitch(float p) {
    NF_VOICE_LOCK();
    // Negative pitch becomes 0, which holds the position, so there is no reverse play.
    s.pitch = std::isfinite(p) ? std::clamp(p, 0.f, 16.f) : 1.f;
    s.mixCallback = 0;
}

bool AudioVoice::loop() const {
    NF_VOICE_LOCK(false);
    return s.loop;
}

void AudioVoice::SetLoop(bool loop) {
    NF_VOICE_LOCK();
    s.loop = loop;
}

bool AudioVoice::mute() const {
    NF_VOICE_LOCK(false);
    return s.mute;
}

void AudioVoice::SetMute(bool mute) {
    NF_VOICE_LOCK();
    s.mute = mute;
}

AudioMixerGroup AudioVoice::outputAudioMixerGroup() const {
    NF_VOICE_LOCK(AudioMixerGroup{});
    return s.group;
}

void AudioVoice::SetOutputAudioMixerGroup(AudioMixerGroup group) {
    NF_VOICE_LOCK();
    s.group = std::move(group);
}

float AudioVoice::time() const {
    NF_VOICE_LOCK(0.f);
    if (!s.clip || s.clip->frequency() <= 0) return 0.f;
    return float(system_->ReportedPositionLocked(s) / s.clip->frequency());
}

void AudioVoice::SetTime(float seconds) {
    NF_VOICE_LOCK();
    if (!s.clip) return;
    double frames = std::isfinite(seconds) ? double(seconds) * s.clip->frequency() : 0.0;
    // The end itself is a valid position: 2 s into a 44100 Hz clip is frame 88200, and a clip of
    // 80000 frames stops at 80000.
    s.pos = std::clamp(frames, 0.0, double(s.clip->samples()));
    s.Jumped();
}

int AudioVoice::timeSamples() const {
    NF_VOICE_LOCK(0);
    if (!s.clip) return 0;
    return int(std::floor(system_->ReportedPositionLocked(s)));
}

void AudioVoice::SetTimeSamples(int frames) {
    NF_VOICE_LOCK();
    if (!s.clip) return;
    s.pos = double(std::clamp(frames, 0, s.clip->samples()));
    s.Jumped();
}

void AudioVoice::SetScheduledEndTime(double systemTime) {
    NF_VOICE_LOCK();
    // Infinities are accepted: +infinity never arrives, and -infinity stops the clip at the next
    // step.
    if (std::isnan(systemTime)) return;
    s.scheduledEnd = systemTime;
}

std::optional<double> AudioVoice::scheduledEndTime() const {
    NF_VOICE_LOCK(std::nullopt);
    return s.scheduledEnd;
}

#undef NF_VOICE_LOCK

// ---------------------------------------------------------------------------------------
// AudioSystem

std::shared_ptr<AudioSystem> AudioSystem::Create() { return std::make_shared<AudioSystem>(Token{}); }

const std::shared_ptr<AudioSystem>& AudioSystem::Instance() {
    static const std::shared_ptr<AudioSystem> instance = Create();
    return instance;
}

AudioSystem::AudioSystem(Token) {}

void AudioSystem::AddSlotLocked(const std::shared_ptr<detail::VoiceSlot>& slot) {
    slot->id = nextId_++;
    slots_.push_back(slot);
}

void AudioSystem::RemoveSlotLocked(const detail::VoiceSlot* slot) {
    auto it = std::find_if(slots_.begin(), slots_.end(),
                           [&](const auto& p) { return p.get() == slot; });
    if (it != slots_.end()) slots_.erase(it);
}

double AudioSystem::FramesSinceCallbackLocked() const {
    // Estimates how much of the last buffer has been heard. At 48000 Hz with 512 frames, 5 ms
    // gives 240, and 20 ms gives 512 instead of 960, so a late callback halts the clock rather
    // than letting it run past the mixed audio.
    if (callbacks_ == 0) return 0;
    const double elapsed = std::chrono::duration<double>(Clock::now() - lastCallback_).count();
    return std::clamp(elapsed * rate_, 0.0, double(lastCallbackFrames_));
}

double AudioSystem::DeviceTimeLocked() const {
    // The start of the latest buffer plus the part heard: 1024 frames mixed, the last 512 of them
    // 240 frames in, give frame 752.
    const double frames = double(framesMixed_ - lastCallbackFrames_) + FramesSinceCallbackLocked();
    double t = deviceBaseTime_ + frames / rate_;
    // The clock never reports a time earlier than one it has already given.
    if (t < lastReportedTime_) t = lastReportedTime_;
    lastReportedTime_ = t;
    return t;
}

double AudioSystem::ReportedPositionLocked(const detail::VoiceSlot& s) const {
    // Interpolates only for a slot mixed in the latest callback; in other cases pos is the best
    // answer.
    if (!device_ || !s.playing || s.paused || s.mixCallback == 0 || s.mixCallback != callbacks_ ||
        !s.clip)
        return s.pos;
    const double maxAdvance = s.mixFrames * s.mixStep;
    // Since pos already stands at the end of the mixed buffer, the count starts from the buffer's
    // beginning: start 1000, step 0.5 and 240 frames heard give 1120.
    double played = s.mixStartPlayed + std::min(FramesSinceCallbackLocked(), s.mixFrames) * s.mixStep;
    // Without a jump the position may not slip back, though it is still capped at what this mix
    // advanced. The running total does not wrap, so the comparison holds across loop ends.
    if (s.reportDisc == s.disc && played < s.lastPlayed)
        played = std::min(s.lastPlayed, s.mixStartPlayed + maxAdvance);
    s.reportDisc = s.disc;
    s.lastPlayed = played;
    double p = s.mixStartPos + (played - s.mixStartPlayed);
    const double len = s.clip->samples();
    if (p >= len) p = s.loop && len > 0 ? std::fmod(p, len) : len;
    return p;
}

double AudioSystem::time() const {
    std::lock_guard lock(detail::AudioMutex());
    return device_ ? DeviceTimeLocked() : headlessTime_;
}

void AudioSystem::Update(float unscaledDt) {
    if (!hasDevice()) AdvanceHeadless(unscaledDt);
}

void AudioSystem::AdvanceHeadless(float unscaledDt) {
    // The negated test rejects NaN along with zero and negative steps.
    if (!(unscaledDt > 0.f) || !std::isfinite(unscaledDt)) return;
    std::lock_guard lock(detail::AudioMutex());
    // Checked again under the lock, since a device may have been attached after Update looked.
    if (device_) return;
    const double t0 = headlessTime_;
    const double t1 = t0 + unscaledDt;
    headlessTime_ = t1;
    for (auto& sp : slots_) {
        auto& s = *sp;
        if (s.paused || !s.sounding()) continue;
        if (s.playing) {
            if (!Usable(s.clip)) {
                s.StopClip();
            } else {
                double span = unscaledDt;
                bool scheduledStop = false;
                if (s.scheduledEnd && *s.scheduledEnd <= t1) {
                    // The clip advances only up to its scheduled end: a step from 1.0 to 1.1 s
                    // with the end at 1.04 s moves it by 0.04 s, and an end already past moves it
                    // by nothing.
                    span = std::max(0.0, *s.scheduledEnd - t0);
                    scheduledStop = true;
                }
                const double len = s.clip->samples();
                const double advance = span * s.pitch * s.clip->frequency();
                s.pos += advance;
                s.played += advance;
                if (s.pos >= len) {
                    if (s.loop) s.pos = std::fmod(s.pos, len);
                    else s.StopClip();
                }
                // A clip that ran out just above has already been stopped.
                if (scheduledStop && s.playing) s.StopClip();
            }
        }
        for (auto& o : s.oneShots) {
            // One-shots take the whole step, because the scheduled end applies to the main clip
            // alone.
            if (Usable(o.clip)) o.pos += double(unscaledDt) * s.pitch * o.clip->frequency();
        }
        std::erase_if(s.oneShots, [](const detail::OneShot& o) {
            return !Usable(o.clip) || o.pos >= o.clip->samples();
        });
        if (!s.sounding()) s.paused = false;

        // Taken after the advance, so a voice that finished in this step still leaves a record,
        // with time 0. The gain includes the mixer groups; the volume does not.
        AudioRecord r;
        r.voiceId = s.id;
        r.clipName = s.clip ? s.clip->name() : "";
        r.systemTime = t1;
        r.time = s.clip && s.clip->frequency() > 0 ? float(s.pos / s.clip->frequency()) : 0.f;
        r.volume = s.mute ? 0.f : s.volume;
        r.pitch = s.pitch;
        r.gain = GainOf(s);
        r.oneShots = int(s.oneShots.size());
        records_.push_back(std::move(r));
        if (records_.size() > kMaxRecords) records_.pop_front();
    }
}

void AudioSystem::AttachDevice(int sampleRate, int bufferFrames) {
    std::lock_guard lock(detail::AudioMutex());
    // Switching devices reads the old clock before its rate and counters are replaced, so time
    // carries on from there.
    if (device_) headlessTime_ = DeviceTimeLocked();
    device_ = true;
    rate_ = sampleRate > 0 ? sampleRate : 48000;
    bufferFrames_ = bufferFrames > 0 ? bufferFrames : 512;
    deviceBaseTime_ = headlessTime_;
    lastReportedTime_ = headlessTime_;
    framesMixed_ = 0;
    lastCallbackFrames_ = 0;
    callbacks_ = 0;
    // Callback numbers restart at 0, so an old mark could otherwise match a new callback and
    // revive a stale position.
    for (auto& s : slots_) s->mixCallback = 0;
}

void AudioSystem::DetachDevice() {
    std::lock_guard lock(detail::AudioMutex());
    if (!device_) return;
    headlessTime_ = DeviceTimeLocked();
    device_ = false;
    for (auto& s : slots_) s->mixCallback = 0;
}

bool AudioSystem::hasDevice() const {
    std::lock_guard lock(detail::AudioMutex());
    return device_;
}

int AudioSystem::outputRate() const {
    std::lock_guard lock(detail::AudioMutex());
    return rate_;
}

uint64_t AudioSystem::framesMixed() const {
    std::lock_guard lock(detail::AudioMutex());
    return framesMixed_;
}

void AudioSystem::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Cleared before the device check, so without a device the caller gets silence and not old
    // memory. The buffer holds two floats per frame.
    std::memset(out, 0, sizeof(float) * 2 * size_t(frames));
    std::lock_guard lock(detail::AudioMutex());
    if (!device_) return;
    const double bufferStart = deviceBaseTime_ + double(framesMixed_) / rate_;
    // Counted before the mixing, so the number stored in a slot is never 0, which means nothing to
    // interpolate.
    ++callbacks_;
    for (auto& sp : slots_) {
        auto& s = *sp;
        if (s.paused || !s.sounding()) continue;
        const float gain = GainOf(s);
        if (s.playing) {
            if (!Usable(s.clip)) {
                s.StopClip();
            } else {
                int n = frames;
                bool scheduledStop = false;
                if (s.scheduledEnd) {
                    // The first frame at or after the end time. An end 5 ms into the buffer at
                    // 48000 Hz is frame 240, and the small subtraction keeps a rounding error of
                    // 240.0000001 from becoming 241. An end already past gives 0 frames.
                    const double endFrame = std::ceil((*s.scheduledEnd - bufferStart) * rate_ - 1e-6);
                    if (endFrame < frames) {
                        n = int(std::max(0.0, endFrame));
                        scheduledStop = true;
                    }
                }
                // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device
                // moves 0.91875 each time.
                const double step = double(s.pitch) * s.clip->frequency() / rate_;
                // Saved before MixClip moves pos, as ReportedPositionLocked counts from the
                // buffer's start.
                s.mixStartPos = s.pos;
                s.mixStartPlayed = s.played;
                s.mixStep = step;
                s.mixCallback = callbacks_;
                bool ended = false;
                const int written = MixClip(*s.clip, s.pos, step, gain, s.loop, out, n, ended);
                s.mixFrames = written;
                s.played += written * step;
                // Comes last, because stopping resets pos and withdraws the interpolation mark set
                // above.
                if (ended || scheduledStop) s.StopClip();
            }
        }
        for (auto& o : s.oneShots) {
            if (!Usable(o.clip)) continue;
            bool ended = false;
            // Mixes the full buffer even when a scheduled end cut the main clip short, and does
            // not loop even if the voice does.
            MixClip(*o.clip, o.pos, double(s.pitch) * o.clip->frequency() / rate_,
                    gain * o.scale, false, out, frames, ended);
            if (ended) o.pos = o.clip->samples();
        }
        std::erase_if(s.oneShots, [](const detail::OneShot& o) {
            return !Usable(o.clip) || o.pos >= o.clip->samples();
        });
        if (!s.sounding()) s.paused = false;
    }
    // Limits the finished sum, not each voice, so loud voices can still cancel one another out
    // first.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    if (capture_) {
        // Captures a mono average of the limited output.
        for (int i = 0; i < frames; ++i) captured_.push_back(0.5f * (out[2 * i] + out[2 * i + 1]));
        while (captured_.size() > kMaxCapturedFrames) captured_.pop_front();
    }
    // These three change together under the lock, so a reader sees the clock at the start of this
    // buffer and moving on from there.
    framesMixed_ += uint64_t(frames);
    lastCallbackFrames_ = uint64_t(frames);
    lastCallback_ = Clock::now();
}

int AudioSystem::voiceCount() const {
    std::lock_guard lock(detail::AudioMutex());
    return int(slots_.size());
}

int AudioSystem::playingCount() const {
    std::lock_guard lock(detail::AudioMutex());
    int n = 0;
    // Counts a voice once, however many one-shots it has.
    for (auto& s : slots_) n += s->sounding() && !s->paused;
    return n;
}

std::vector<AudioRecord> AudioSystem::records() const {
    std::lock_guard lock(detail::AudioMutex());
    return {records_.begin(), records_.end()};
}

void AudioSystem::SetOutputCapture(bool on) {
    std::lock_guard lock(detail::AudioMutex());
    capture_ = on;
    if (!on) captured_.clear();
}

size_t AudioSystem::TakeCapturedOutput(std::vector<float>& out) {
    std::lock_guard lock(detail::AudioMutex());
    // Replaces the caller's content and empties the store, so successive calls return consecutive
    // stretches of audio. The result counts mono frames.
    out.assign(captured_.begin(), captured_.end());
    captured_.clear();
    return out.size();
}

void AudioSystem::ClearRecords() {
    std::lock_guard lock(detail::AudioMutex());
    records_.clear();
}

}  // namespace nf
