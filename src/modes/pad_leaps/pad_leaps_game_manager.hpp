#pragma once
// The hub of one tile-hopping scene: it owns the level, the note cursors, the platforms,
// the ball and the theme; it resets them together, starts the ball when the music runs,
// scores each landing and runs the frame (ball, opponent notes, end of song).
//
// The round around it (health bar, judgement texts, characters, music) is reached through
// `RoundHost`; without one the hub keeps its own tallies only, which is how it runs headless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/pad_leaps/game_theme.hpp"
#include "modes/pad_leaps/level_generator.hpp"
#include "modes/pad_leaps/pad_leaps_level_loader.hpp"
#include "modes/pad_leaps/pad_leaps_note_cursors.hpp"
#include "modes/pad_leaps/pad_leaps_scoring.hpp"
#include "modes/pad_leaps/player.hpp"

namespace nf::padleaps {

// What the hub asks of the round it serves; every hook may be left empty.
struct RoundHost {
    std::function<bool()> isPlaying;
    std::function<bool()> isPaused;
    std::function<void(int points, TouchJudgement judgement)> scored;  // after a landing
    std::function<void(int noteId, bool isOpponent, const char* kind)> sing;  // "Sing", "LongStart", "LongEnd", "Miss"
    std::function<void(int lane)> missed;
    std::function<void(float amount)> increaseHealth;
    std::function<void(bool isOpponent)> truePress;
    std::function<void()> boxPassed;
    std::function<void(PadLeapsNoteData* note)> noteReached;  // the camera focus step
    std::function<void(float seconds)> setMusicTime;
    std::function<void()> endSong;  // the song has ended (the ball has stopped)
};

class PadLeapsGameManager : public IBallRound {
public:
    static inline PadLeapsGameManager* ins = nullptr;

    struct Setup {
        int playerExperience = 0;
        RandomRange random = SharedRandomRange;
        std::function<float()> musicTime;  // the round's music clock
        float songLength = 0.0f;           // music time at which the song ends (0: never)
    };
    PadLeapsGameManager(std::unique_ptr<PadLeapsLevelLoader> level, Setup setup, RoundHost host = {});
    ~PadLeapsGameManager() override;
    PadLeapsGameManager(const PadLeapsGameManager&) = delete;
    PadLeapsGameManager& operator=(const PadLeapsGameManager&) = delete;

    PadLeapsLevelLoader& Level() { return *level_; }
    PadLeapsNoteCursors cursors;
    LevelGenerator levelGenerator;
    Player player;
    GameTheme gameTheme;
    bool isMustHit = true;

    // Tallies of the round (also kept when a host is set).
    int score = 0, combo = 0;
    int perfectCount = 0, goodCount = 0, coolCount = 0, badCount = 0, missCount = 0;
    std::vector<int> landingPoints;
    bool songEnded = false;

    void InitGame() { ResetRound(); }
    void Replay() { ResetRound(); }
    void ResetRound();
    // The ball starts once the music time passes the level start (tested by FrameStep).
    void StartGame(float sensitivity);
    void AddScore(float distance) override;
    // One frame of the mode: the ball; while playing, the end of the song, else one due
    // opponent note.
    void FrameStep(float dt, const PointerSample& pointer);

    // IBallRound
    bool IsRoundPlaying() const override { return host_.isPlaying ? host_.isPlaying() : true; }
    bool IsRoundPaused() const override { return host_.isPaused ? host_.isPaused() : false; }
    void PlayCharacterSing(int noteId, bool isOpponent) override { Sing(noteId, isOpponent, "Sing"); }
    void PlayCharacterSingLongStart(int noteId, bool isOpponent) override { Sing(noteId, isOpponent, "LongStart"); }
    void PlayCharacterSingLongEnd(int noteId, bool isOpponent) override { Sing(noteId, isOpponent, "LongEnd"); }
    void PlayCharacterMiss(int noteId, bool isOpponent) override { Sing(noteId, isOpponent, "Miss"); }
    void MissPressButton(int lane, bool isOpponent) override;
    void OnBoxTriggerPrefectLine(PadLeapsNoteData* note) override;
    void IncreaseHealth(float amount) override;
    void TruePressButton(bool isOpponentBox) override;
    void countBoxPass(bool withJudgement) override;
    void SetMusicTime(float seconds) override;

private:
    void Sing(int noteId, bool isOpponent, const char* kind);
    float MusicTime() const { return musicTime_ ? musicTime_() : 0.0f; }

    const Player* playerRef_ = nullptr;  // what the generator reads of the ball
    std::unique_ptr<PadLeapsLevelLoader> level_;
    std::function<float()> musicTime_;
    float songLength_ = 0.0f;
    RoundHost host_;
    bool waitingToStart_ = false;
    float pendingSensitivity_ = LevelGeneratorConfig::DEFAULT_SENSITIVITY;
};

}  // namespace nf::padleaps
