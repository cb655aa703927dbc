/*
 * Runs a round frame by frame between the note cursors, the platform generator, the ball and the
 * host's hooks. The constructor wires them together, ResetRound puts them back at the start,
 * StartGame only arms the ball, and FrameStep launches it, moves it and then watches for the end
 * of the song. Landings and misses update the tallies here first and are then passed to the host,
 * whose hooks are tested before each call because they may be empty.
 */
#include "modes/pad_leaps/pad_leaps_game_manager.hpp"

#include "engine/core/process_state.hpp"
#include "modes/pad_leaps/opponent_notes.hpp"

namespace nf::padleaps {

NF_REGISTER_RESET("modes.pad_leaps_manager", [] { PadLeapsGameManager::ins = nullptr; });

namespace {

// `player` refers to the manager's own pointer, since the generator is built before the ball. The
// lambdas read that pointer at each call, so they find the ball once the constructor body has set
// it, and the manager must stay at the same address meanwhile.
LevelGenerator::Round GeneratorRound(PadLeapsNoteCursors& cursors, const std::function<float()>& musicTime,
                                     const Player* const& player) {
    LevelGenerator::Round r;
    r.cursors = &cursors;
    r.musicTime = musicTime ? musicTime : [] { return 0.0f; };
    r.ballZ = [&player] { return player ? player->position.z : 0.0f; };
    r.ballSpeed = [&player] { return player ? player->SpeedMoving : LevelGeneratorConfig::BASE_SPEED; };
    return r;
}

}  // namespace

PadLeapsGameManager::PadLeapsGameManager(std::unique_ptr<PadLeapsLevelLoader> level, Setup setup, RoundHost host)
    : cursors(level.get()),
      levelGenerator(GeneratorRound(cursors, setup.musicTime, playerRef_), setup.playerExperience, setup.random),
      player(*this, levelGenerator),
      gameTheme(setup.random),
      level_(std::move(level)),
      musicTime_(std::move(setup.musicTime)),
      songLength_(setup.songLength),
      host_(std::move(host)) {
    playerRef_ = &player;
    ins = this;
}

PadLeapsGameManager::~PadLeapsGameManager() {
    // A newer manager may already have taken `ins`, so only the current holder clears it.
    if (ins == this) ins = nullptr;
}

void PadLeapsGameManager::ResetRound() {
    songEnded = false;
    cursors.resetData();
    levelGenerator.Init();
    player.Reset();
    gameTheme.RandomTheme();
}

void PadLeapsGameManager::StartGame(float sensitivity) {
    waitingToStart_ = true;
    pendingSensitivity_ = sensitivity;
}

void PadLeapsGameManager::FrameStep(float dt, const PointerSample& pointer) {
    if (waitingToStart_ && MusicTime() > level_->levelStartTime) {
        waitingToStart_ = false;
        player.StartMoving(pendingSensitivity_);
    }
    player.Update(dt, pointer);
    levelGenerator.UpdateVisibility();
    if (!IsRoundPlaying() || songEnded) return;
    if (songLength_ > 0.0f && MusicTime() >= songLength_) {
        // Set before the hook runs, so later frames return early and endSong is not called again
        // until ResetRound; this frame's opponent note is skipped too.
        songEnded = true;
        player.StopMoving();
        if (host_.endSong) host_.endSong();
        return;
    }
    SingDueOpponentNote(cursors, MusicTime(), isMustHit, *this);
}

void PadLeapsGameManager::AddScore(float distance) {
    const LandingScore s = ScoreLanding(distance);
    landingPoints.push_back(s.points);
    score += s.points;
    // Any landing extends the combo, a BAD one included; a miss resets it.
    ++combo;
    switch (s.judgement) {
        case TouchJudgement::PERFECT: ++perfectCount; break;
        case TouchJudgement::GOOD: ++goodCount; break;
        case TouchJudgement::COOL: ++coolCount; break;
        case TouchJudgement::BAD: ++badCount; break;
    }
    if (host_.scored) host_.scored(s.points, s.judgement);
}

void PadLeapsGameManager::MissPressButton(int lane, bool isOpponent) {
    (void)isOpponent;
    ++missCount;
    combo = 0;
    if (host_.missed) host_.missed(lane);
}

void PadLeapsGameManager::OnBoxTriggerPrefectLine(PadLeapsNoteData* note) {
    if (host_.noteReached) host_.noteReached(note);
}

void PadLeapsGameManager::IncreaseHealth(float amount) {
    if (host_.increaseHealth) host_.increaseHealth(amount);
}

void PadLeapsGameManager::TruePressButton(bool isOpponentBox) {
    if (host_.truePress) host_.truePress(isOpponentBox);
}

void PadLeapsGameManager::countBoxPass(bool withJudgement) {
    (void)withJudgement;
    if (host_.boxPassed) host_.boxPassed();
}

void PadLeapsGameManager::SetMusicTime(float seconds) {
    if (host_.setMusicTime) host_.setMusicTime(seconds);
}

void PadLeapsGameManager::Sing(int noteId, bool isOpponent, const char* kind) {
    if (host_.sing) host_.sing(noteId, isOpponent, kind);
}

}  // namespace nf::padleaps
