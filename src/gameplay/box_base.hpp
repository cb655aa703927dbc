#pragma once
// The note box: one pooled scene object per chart note on a lane, a tap (an arrow) or a hold
// (an arrow with a line behind it). The round controller takes boxes from its pools, calls
// setInfo once and initBox + setScaleBox per note, moves their container and routes touches
// to them; the box itself notices each frame when it passed the touch area untouched (a
// miss), when it left the screen (back to its pool) and, for the opponent's notes, when to
// play itself at the perfect line. Presses, holds and releases become score, health, a
// judgement text and figure animation through the round's operations (gameplay/round_hooks.hpp).
//
// Headless by design: the arrow, the line, its end cap and the held copy are child objects
// (shown and hidden with SetActive, sized through their transforms); the sprite each of them
// should draw is kept in a SpriteSlot (a sprite name, or frames when the renderer object
// carries a frame animation) for the sprite glue to copy. The drawing order relative to the
// two-player mask is `maskInteraction`. Keep the renderer objects as children of the box:
// hiding the box's own object would take the box out of play.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/gfx/world_view.hpp"
#include "gameplay/touch_judgement.hpp"
#include "music/note_constants.hpp"
#include "music/note_mapping.hpp"

namespace nf {

class IRoundController;
class ObjectPool;
class Character;

// What one renderer part of a box draws.
struct SpriteSlot {
    bool hasFrameAnimation = false;        // the renderer object carries a frame animation
    std::string sprite;                    // the still sprite
    std::vector<std::string> frames;       // the animation frames (with hasFrameAnimation)
};
void to_json(nlohmann::json& j, const SpriteSlot& s);
void from_json(const nlohmann::json& j, SpriteSlot& s);

// SpriteMaskInteraction is the world renderers' own (engine/gfx/world_view.hpp).

class BoxBase : public MonoBehaviour {
public:
    static constexpr float kLongNoteSize = music::LONG_NOTE_MIN_SIZE;   // a box at least this long is a hold
    static constexpr float kHapticHoldStep = 3.0f; // a PERFECT hold repeats its effect this often

    // ---- template fields (editor content) ----
    std::vector<std::string> iconSpriteList, iconSpriteListOpponent;
    std::vector<std::string> lineSpriteList, lineSpriteListOpponent;
    std::vector<std::string> lineEndSpriteList, lineEndSpriteListOpponent;
    Handle<SceneObject> icon;
    Handle<SceneObject> line, lineEnd;             // may be absent
    Handle<SceneObject> lineClone, lineCloneEnd;   // may be absent
    Handle<SceneObject> lineObj, cloneLineObj;     // long templates; cloneLineObj may be absent
    Handle<SceneObject> touchEffPrefab;            // none: the stage's or the round's effect
    int priorityCheckTouch = 10;
    bool isMustTouch = true;
    bool isMustTouchExactly = false;
    // The optional per-lane frame lists of the box (a note skin's sprite list).
    std::optional<music::NoteSpriteList> noteSpriteList;

    // What the renderer parts draw (set by ApplyLaneSprites).
    SpriteSlot iconView, lineView, lineEndView, lineCloneView, lineCloneEndView;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // ---- per note ----
    int boxID = 0;
    int num = 0;
    float speed = 0.0f;
    int lane = 0;
    int animIndex = 0;
    int noteId = 0;
    std::string noteTag;
    float noteStartTime = 0.0f;
    int midi = 0;
    float midiLengthNote = 0.0f;
    bool isOpponent = false;
    bool isShowNote = true;
    bool isNoteDownToUp = false;
    float sizeY = 0.0f;
    Handle<BoxBase> previousBox, nextBox;
    Handle<BoxBase> relationshipBox;
    bool isLastBox = false;
    bool ignoreTouch = false;
    int touchIndex = -1;

    // ---- run-time state ----
    bool isTouched = false;
    bool canTouchLong = false;
    bool isTouchEnded = false;
    bool isJudged = false;
    TouchJudgement boxState = TouchJudgement::BAD;
    float startTouchPositionY = 0.0f;
    float touchDistance = 0.0f;
    float touchContainerY = 0.0f;
    float heldLength = 0.0f;
    float lastHapticHeld = 0.0f;
    bool isTriggerPerfect = false;
    bool isTriggerMissed = false;
    bool isExitedBottom = false;

    // ---- operations of the round ----
    // Owner and pool, once when the box object is made. The round (an engine object) is kept
    // as a handle; the pool belongs to the round and is used only while the round lives.
    void setInfo(IRoundController* controller, ObjectPool* pool);
    void initBox(int boxID, int num, float speed, float midiLengthNote, glm::vec3 localPosition, int lane,
                 int animIndex, bool isOpponent, bool isShowNote, const std::string& noteTag, float noteStartTime,
                 int noteId, int midi);
    void setScaleBox(float size, int num);
    void SetScaleBoxForLongNote(float size);
    // A press; false when the box was already touched.
    bool touchedBox(float touchDistance, float containerY);
    void longTouchedBox(float holdDistance);
    void touchEnd();
    void HandleMissNote();
    void endMoving();
    void reset();

    static bool IsLongNote(int num, float size);
    bool IsLongNote() const { return sizeY >= kLongNoteSize; }
    bool IsTouchEnd() const { return isTouched && isTouchEnded; }
    bool IsMustTouch() const { return isMustTouch && !ignoreTouch; }
    TouchJudgement GetBoxState() const { return boxState; }
    int TotalTouchedNotes() const;
    // Note units of a length: clamp(ceil(length / DBSIZE / 2), 1, MAXHLNC).
    static int calculateLength(float length);
    int calculateScore() const;
    float getTopAnchor() const;
    float getTopAnchorLocal() const;
    bool isBonus() const { return false; }

    // The round the box belongs to (nullptr once it is gone) and the box's pool.
    IRoundController* gameController() const;
    ObjectPool* pool() const { return pool_; }

    void ApplyLaneSprites(int lane);
    bool IsTailPastPerfectArea() const;
    // The chart-event payload of this box: note_id, note_tag, mustHitSection.
    nlohmann::json NoteEventData() const;

    static void VisitFields(FieldVisitor& v, BoxBase& self);

protected:
    void Update() override;

private:
    Coroutine WaitAndResetTouch();
    void MissIfUntouched();
    void JudgeTouch(IRoundController& round);
    std::vector<Handle<Character>> SideFigures() const;
    bool UsesOpponentSprites() const;
    void ApplySpriteFromLists(const Handle<SceneObject>& renderer, SpriteSlot& slot, int lane,
                              const std::vector<std::string>& own, const std::vector<std::string>& opponent,
                              music::NoteSpriteList::Part part);

    Handle<IRoundController> round_;
    ObjectPool* pool_ = nullptr;
};

// Registers the note box, judgement text, touch effect, health bar, stage and stage-figure
// components.
void RegisterGameplayBoxComponents();

}  // namespace nf
