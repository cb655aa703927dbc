#pragma once
// A clock-only video player: it keeps a video's time, length, speed and events but draws
// no pictures. The engine's VideoPlayer component wraps one and calls Advance once per
// frame with the unscaled frame time (video, like audio, is not time-scaled).
//
// - Length: SetLength(seconds), or SetUrl(path) of a media file whose sound libsndfile
//   can read (its length is taken); otherwise the length stays 0 until set.
// - Play(): starts or resumes; the started event fires in the next Advance. Pause() keeps
//   the time, Stop() puts it at 0. SetTime(t) seeks (clamped to [0, length]); the
//   seekCompleted event fires in the next Advance.
// - Reaching the length fires loopPointReached; a looping player wraps and plays on, a
//   non-looping one stops with time = length.
// - Handlers may add or remove handlers, or drive the player, while an event runs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace nf {

class VideoEvent {
public:
    using Handler = std::function<void()>;
    int Add(Handler handler);
    void Remove(int id);
    void Clear();
    int count() const { return int(handlers_.size()); }
    void Invoke();

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

class VideoClock {
public:
    VideoEvent started;
    VideoEvent loopPointReached;
    VideoEvent seekCompleted;

    bool SetUrl(const std::filesystem::path& path);   // false when its length is unknown
    const std::string& url() const { return url_; }
    void SetLength(double seconds);
    double length() const { return length_; }

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    double time() const { return time_; }
    void SetTime(double seconds);
    float playbackSpeed() const { return speed_; }
    void SetPlaybackSpeed(float speed);   // clamped to [0, 10]
    bool isLooping() const { return looping_; }
    void SetLooping(bool loop) { looping_ = loop; }
    bool playOnAwake = true;

    // Opaque id of the camera the picture would be drawn on (0 = none).
    uint64_t targetCamera() const { return camera_; }
    void SetTargetCamera(uint64_t cameraId) { camera_ = cameraId; }

    void Advance(float unscaledDt);

private:
    std::string url_;
    double length_ = 0;
    double time_ = 0;
    float speed_ = 1.f;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    bool startPending_ = false;
    bool seekPending_ = false;
    uint64_t camera_ = 0;
};

}  // namespace nf
