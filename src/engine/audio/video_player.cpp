/*
 * Drives a video's time without showing pictures: Advance moves the time by frame time and speed,
 * while the other calls only change state or leave a flag for it. Play and SetTime raise such
 * flags, so their events fire from the next Advance, not inside the call. The events run their
 * handlers synchronously.
 */
#include "engine/audio/video_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

namespace nf {

int VideoEvent::Add(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void VideoEvent::Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void VideoEvent::Clear() { handlers_.clear(); }

void VideoEvent::Invoke() {
    // A handler added during this call waits for the next Invoke; one removed by an earlier
    // handler is skipped by the check below.
    auto copy = handlers_;   // handlers may change the list
    for (auto& [id, fn] : copy) {
        const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                            [id = id](const auto& h) { return h.first == id; });
        if (stillThere && fn) fn();
    }
}

bool VideoClock::SetUrl(const std::filesystem::path& path) {
    url_ = path.string();
    auto len = AudioClip::ProbeLength(path);
    if (!len) {
        Debug::LogWarning("Video: length of \"" + url_ + "\" is unknown; set it");
        return false;
    }
    SetLength(*len);
    return true;
}

void VideoClock::SetLength(double seconds) {
    length_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // A shorter length pulls the current time back, keeping time within [0, length].
    time_ = std::min(time_, length_);
}

void VideoClock::Play() {
    if (playing_) return;
    playing_ = true;
    paused_ = false;
    startPending_ = true;
}

void VideoClock::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoClock::Stop() {
    playing_ = false;
    paused_ = false;
    startPending_ = false;
    time_ = 0;
}

void VideoClock::SetTime(double seconds) {
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length_) : 0.0;
    seekPending_ = true;
}

void VideoClock::SetPlaybackSpeed(float speed) {
    speed_ = std::isfinite(speed) ? std::clamp(speed, 0.f, 10.f) : 1.f;
}

void VideoClock::Advance(float unscaledDt) {
    if (seekPending_) {
        seekPending_ = false;
        seekCompleted.Invoke();
    }
    if (!playing_) return;
    if (startPending_) {
        startPending_ = false;
        started.Invoke();
        return;   // the frame that starts the video shows its first picture
    }
    if (!(unscaledDt > 0.f) || !std::isfinite(unscaledDt)) return;
    time_ += double(unscaledDt) * speed_;
    // The time and playing state are settled before the event, so handlers see the result. With
    // length 2, 1.9 + 0.3 wraps to 0.2. A step spanning several loops fires once; a zero length
    // stops even a looping player.
    if (time_ >= length_) {
        if (looping_ && length_ > 0) {
            time_ = std::fmod(time_, length_);
        } else {
            time_ = length_;
            playing_ = false;
        }
        loopPointReached.Invoke();
    }
}

}  // namespace nf
