#pragma once
// The round's music as the round calls it: chart rows, tempo and the end of the song (the
// plain music clock) plus a player position.
//
// - `ComponentRoundMusic` drives the play scene's `MusicController` component (the song's
//   audio through its music player); the round uses it whenever the scene has one.
// - `VirtualRoundMusic` is a player without audio whose position runs with game time while
//   it plays (scenes without a music component, tests, the benchmark).
#include <functional>
#include <optional>

#include "engine/core/handle.hpp"
#include "music/music_clock.hpp"

namespace nf {

class GameController;
class MusicController;
class MusicPlayer;

class RoundMusic {
public:
    enum Channel { Inst = 0, Vocal = 1 };
    virtual ~RoundMusic() = default;

    // A chart to use instead of reading the song's chart file (tests, tools, benchmark).
    std::optional<music::LevelData> presetChart;
    // Called once when the song's audio cannot be loaded (missing, broken, not a file).
    std::function<void()> onLoadError;

    virtual music::MusicClock& Clock() = 0;
    // Reads the song's chart for the play context's difficulty into the clock.
    virtual void Init(const Song& song, GameController* round) = 0;
    // Starts loading the song's audio; when it is ready the clock's audio-ready step runs
    // (skip to the song's start, start the round).
    virtual void LoadMusic(const Song& song) = 0;
    virtual void PlayMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual bool IsPlaying() const = 0;
    virtual float GetPlayTime() = 0;
    virtual void SetTimePlayMusic(float t) = 0;
    virtual float Length() = 0;
    virtual void SetVolume(Channel /*channel*/, float /*volume*/) {}
    virtual float GetVolume(Channel /*channel*/) const { return 1.0f; }
    virtual void SetPlaybackSpeed(float /*speed*/) {}
    // Once per frame, before the round's own step (dt: scaled frame time).
    virtual void Step(float /*dt*/) {}
    // True when the music must stop (then paused).
    virtual bool CheckEndSong(float frameTime) = 0;
    virtual void Dispose() {}

    bool CanStartGame() { return Clock().CanStartGame(); }
    void SetCanStartGame(bool v) { Clock().SetCanStartGame(v); }
    bool CanGenerateNextNote() { return Clock().CanGenerateNextNote(); }
    void SetCanGenerateNextNote(bool v) { Clock().SetCanGenerateNextNote(v); }
    int bpm() { return Clock().bpm; }
};

class VirtualRoundMusic : public RoundMusic {
public:
    music::MusicClock& Clock() override { return clock_; }
    void Init(const Song& song, GameController* round) override;
    void LoadMusic(const Song& song) override;
    void PlayMusic() override { playing_ = true; }
    void PauseMusic() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }
    float GetPlayTime() override { return time_; }
    void SetTimePlayMusic(float t) override { time_ = t; }
    float Length() override { return length_; }
    void SetVolume(Channel channel, float volume) override { volume_[channel] = volume; }
    float GetVolume(Channel channel) const override { return volume_[channel]; }
    void Step(float dt) override;
    bool CheckEndSong(float frameTime) override;

    // Length of the silent song: its end time, else the last note's end + 2 s.
    float length_ = 0.0f;
    // Frames between LoadMusic and the audio being ready (0: ready on the next step).
    int loadFrames = 0;

private:
    music::MusicClock clock_;
    Handle<GameController> round_;
    bool playing_ = false;
    bool loading_ = false;
    float time_ = 0.0f;
    float volume_[2] = {1.0f, 1.0f};
};

class ComponentRoundMusic : public RoundMusic {
public:
    explicit ComponentRoundMusic(MusicController* component);
    music::MusicClock& Clock() override;
    void Init(const Song& song, GameController* round) override;
    void LoadMusic(const Song& song) override;
    void PlayMusic() override;
    void PauseMusic() override;
    bool IsPlaying() const override { return playing_; }
    float GetPlayTime() override;
    void SetTimePlayMusic(float t) override;
    float Length() override;
    void SetVolume(Channel channel, float volume) override;
    void SetPlaybackSpeed(float speed) override;
    bool CheckEndSong(float frameTime) override;
    void Dispose() override;

    MusicController* component() const;
    ~ComponentRoundMusic() override;

private:
    void ReportLoadError();
    void StopListening();
    Handle<MusicController> mc_;
    Handle<MusicPlayer> listened_;  // the player whose load error the round hears
    uint64_t errorSub_ = 0;
    music::MusicClock fallback_;  // answers while the component is gone
    Song song_;
    bool playing_ = false;
};

}  // namespace nf
