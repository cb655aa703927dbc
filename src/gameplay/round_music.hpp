#pragma once
// The round's music: the plain music clock (chart rows, tempo, end of song) plus a player
// position. `RoundMusic` is what the round calls; `VirtualRoundMusic` is a player without
// audio whose position runs with game time while it plays (headless runs, tests and the
// benchmark). The audio-backed music component plugs in through the same interface.
#include <optional>

#include "engine/core/handle.hpp"
#include "music/music_clock.hpp"

namespace nf {

class GameController;

class RoundMusic {
public:
    enum Channel { Inst = 0, Vocal = 1 };
    virtual ~RoundMusic() = default;

    music::MusicClock clock;
    // A chart to use instead of reading the song's chart file (tests, tools, benchmark).
    std::optional<music::LevelData> presetChart;

    // Reads the song's chart for the play context's difficulty into the clock.
    virtual void Init(const Song& song, GameController* round);
    // Starts loading the song's audio; when it is ready the clock's audio-ready step runs
    // (skip to the song's start, start the round).
    virtual void LoadMusic(const Song& song) = 0;
    virtual void PlayMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual bool IsPlaying() const = 0;
    virtual float GetPlayTime() const = 0;
    virtual void SetTimePlayMusic(float t) = 0;
    virtual float Length() const = 0;
    virtual void SetVolume(Channel /*channel*/, float /*volume*/) {}
    virtual float GetVolume(Channel /*channel*/) const { return 1.0f; }
    virtual void SetPlaybackSpeed(float /*speed*/) {}
    // Once per frame, before the round's own step (dt: scaled frame time).
    virtual void Step(float dt) = 0;
    virtual void Dispose() {}

    bool CanStartGame() const { return clock.CanStartGame(); }
    void SetCanStartGame(bool v) { clock.SetCanStartGame(v); }
    bool CanGenerateNextNote() const { return clock.CanGenerateNextNote(); }
    void SetCanGenerateNextNote(bool v) { clock.SetCanGenerateNextNote(v); }
    int bpm() const { return clock.bpm; }
    bool CheckEndSong(float frameTime) { return clock.CheckEndSong(GetPlayTime(), Length(), frameTime); }
};

class VirtualRoundMusic : public RoundMusic {
public:
    void Init(const Song& song, GameController* round) override;
    void LoadMusic(const Song& song) override;
    void PlayMusic() override { playing_ = true; }
    void PauseMusic() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }
    float GetPlayTime() const override { return time_; }
    void SetTimePlayMusic(float t) override { time_ = t; }
    float Length() const override { return length_; }
    void SetVolume(Channel channel, float volume) override { volume_[channel] = volume; }
    float GetVolume(Channel channel) const override { return volume_[channel]; }
    void SetPlaybackSpeed(float s) override { speed_ = s; }
    void Step(float dt) override;

    // Length of the silent song: its end time, else the last note's end + 2 s.
    float length_ = 0.0f;
    // Frames between LoadMusic and the audio being ready (0: ready on the next step).
    int loadFrames = 0;

private:
    Handle<GameController> round_;
    bool playing_ = false;
    bool loading_ = false;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float volume_[2] = {1.0f, 1.0f};
};

}  // namespace nf
