#pragma once
// Round hooks: the least that the note boxes (BoxBase), the judgement texts, the touch
// effects, the health bar (HealthBar) and the stage (MapData) need of the running round.
//
// The round controller (GameController) implements IRoundController and announces itself
// in the round's one current slot (CurrentRound, music/round_link.hpp) when its round
// begins; RoundHooks::SetCurrent and ClearCurrent write the same slot (tests' rounds).
// The implementation must be an engine object
// (a component): the current round is kept as a handle, so it reads as none the moment the
// controller is destroyed and no box ever calls into a dead round.
//
// Keep this interface small and stable: the pure operations are the ones the pieces cannot
// work without; the ones with a body have a neutral answer for rounds (or tests) that do not
// care. Every call happens on the main thread, inside a frame step or a touch handler.
// Pointers returned here are valid for the current call only.
#include <glm/vec3.hpp>

#include "gameplay/touch_judgement.hpp"

namespace nf {

class BoxBase;
class HealthBar;
class MapData;
class SceneObject;
class Transform;
namespace music {
class EventHandler;
class TickEvent;
}  // namespace music

class IRoundController {
public:
    virtual ~IRoundController() = default;

    // ---- round state and pieces ----
    // The round state is PLAYING.
    virtual bool isPlaying() const = 0;
    // The two-player play scene (both sides are players; boxes judge nothing themselves).
    virtual bool IsTwoVexlerMode() const = 0;
    // The loaded stage, or nullptr while none is loaded.
    virtual MapData* GetMapData() const = 0;
    // The health bar in use (the stage's own copy when it brought one), or nullptr.
    virtual HealthBar* GetHealthBar() const = 0;
    // The object that holds and moves the boxes of one side (upward or downward lanes).
    virtual Transform* GetBoxsContainer(bool upward) const = 0;
    // The perfect area of one side.
    virtual Transform* GetPerfectArea(bool upward) const = 0;

    // ---- per-frame box tests ----
    // The box has passed the touch area (a miss when untouched).
    virtual bool IsBoxPassTouchArea(BoxBase& box) = 0;
    // The box has left the screen at the bottom marker.
    virtual bool isTriggerExitBottom1(BoxBase& box) = 0;
    // The box reached the perfect line (the round marks it and does its perfect-line work).
    virtual bool isTriggerPerfect(BoxBase& box) = 0;

    // ---- press, hold, release, miss ----
    virtual void TruePressButton(bool isOpponent) = 0;
    // Default success handling of a press (health for own boxes, enemy damage otherwise).
    virtual void HandleTouchSuccessNote(BoxBase& box) = 0;
    // Judges the press, counts it, raises the combo and shows the judgement text.
    virtual TouchJudgement PlayBoxTouchedEffectText(BoxBase& box) = 0;
    // Plays a touch effect at a world position; prefab none means the stage's or the default.
    virtual void addTouchEffect(BoxBase& box, glm::vec3 position, int colorIndex, SceneObject* prefab) = 0;
    virtual void PlayTouchAnim(int lane, bool upward) = 0;
    virtual void StartLoopTouchAnim(int lane, bool upward) = 0;
    virtual void StopLoopTouchAnime(int lane, bool upward) = 0;
    // Raises the round's onTouchBox event.
    virtual void OnTouchedBox(BoxBase& box) = 0;
    // An own box passed untouched: health, miss pose, voice mute, miss count, combo reset.
    virtual void MissNote(int lane, float damage) = 0;
    // Miss report of the two-player round (empty in the standard round).
    virtual void HandleMissNote(BoxBase& /*box*/) {}
    // A box left the round: passed-note count, and the counted-note count when counted.
    virtual void countBoxPass(bool counted) = 0;

    // ---- score ----
    virtual void AddScore(int points) = 0;
    // PERFECT: combo + SCORE_TOUCHED_PERFECT - 1, GOOD/COOL: their scores, BAD: 0.
    virtual int GetScoreTouchedBonus(TouchJudgement judgement) const = 0;
    // Opponent boxes are drawn with the player's sprites.
    virtual bool IsOpNoteSameWithPlayer() const { return false; }
    virtual float GetSafePositionY() const { return 0.0f; }
    virtual void SetSafePositionY(float /*y*/) {}

    // ---- play context, boosters, clock and chart events, as the round sees them ----
    // The play context's difficulty: easy 0, normal 1, hard 2.
    virtual int GetDifficulty() const { return 1; }
    // The play context's character swap (the player plays the song's second character).
    virtual bool IsCharacterSwap() const { return false; }
    // Booster factors: score of a tap box and full health (1 without boosters).
    virtual float GetBoostSpeedFactor() const { return 1.0f; }
    virtual float GetBoostHealthFactor() const { return 1.0f; }
    // The music clock's beat event (new stage characters idle on it), or nullptr.
    virtual music::TickEvent* GetBeatEvent() { return nullptr; }
    // The scene's chart note-event dispatcher, or nullptr when the scene has none.
    virtual music::EventHandler* GetChartEventHandler() { return nullptr; }
};

// The round as the boxes see it: a read of the round's one current slot (CurrentRound).
class RoundHooks {
public:
    // The running round, or nullptr outside a round (or once its controller is destroyed).
    static IRoundController* Current();
    // Called by the round controller at the start (this) and the end (nullptr) of its round.
    // An object that is not an engine object is refused (error log) and clears the slot.
    static void SetCurrent(IRoundController* round);
    // Clears the slot only when `round` is the current one: a round that is torn down after
    // its successor started (a scene reload) leaves the successor in place.
    static void ClearCurrent(IRoundController* round);
};

}  // namespace nf
