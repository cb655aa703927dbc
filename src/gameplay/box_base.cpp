/*
 * Carries a pooled note from its setup to its return to the pool. `initBox` clears what the last
 * note left and `setScaleBox` gives the length that decides between tap and hold. A press enters
 * through `touchedBox`, `longTouchedBox` lengthens `heldLength`, and `touchEnd` turns the result
 * into score and health. `Update` compares positions with the round's areas to report misses, play
 * the opponent's notes, close finished holds and retire the box. One-way flags keep these steps
 * from repeating for one note, and the round is reached through a handle because calls into it may
 * end it.
 */
#include "gameplay/box_base.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/game_constants.hpp"
#include "foundation/object_pool.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/judgement_text.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_hooks.hpp"
#include "gameplay/touch_effect.hpp"
#include "music/chart_event.hpp"
#include "platform/services.hpp"
#include "progression/character.hpp"
#include "gameplay/round_visuals.hpp"

namespace nf {

void to_json(nlohmann::json& j, const SpriteSlot& s) {
    j = nlohmann::json{{"hasFrameAnimation", s.hasFrameAnimation}, {"sprite", s.sprite}, {"frames", s.frames}};
}

void from_json(const nlohmann::json& j, SpriteSlot& s) {
    // Starts from defaults, so a value that is not an object, or one with keys left out, keeps
    // nothing of the slot's former content.
    s = SpriteSlot{};
    if (!j.is_object()) return;
    s.hasFrameAnimation = j.value("hasFrameAnimation", false);
    s.sprite = j.value("sprite", std::string());
    s.frames = j.value("frames", std::vector<std::string>());
}

namespace {

// A template part may be the box's own object; that one is skipped, since switching it off would
// stop the whole box.
void Show(const Handle<SceneObject>& h, bool on, const SceneObject* self) {
    if (SceneObject* o = h.get(); o && o != self) o->SetActive(on);
}

// ceil(value) as an int; a value that is not a number (a zero box size from the remote
// configuration) counts 0 and a value beyond the int range is held at its edge.
int CeilToInt(float value) {
    if (std::isnan(value)) return 0;
    float c = std::ceil(value);
    // Stays below the largest int, 2147483647, which a float cannot hold exactly; the cast is then
    // defined even for an infinite input.
    constexpr float kMax = 2.0e9f;
    return static_cast<int>(std::clamp(c, -kMax, kMax));
}

// The sign is tested before the cast, because a negative lane would turn into a huge unsigned
// index.
bool LaneIn(int lane, size_t size) { return lane >= 0 && static_cast<size_t>(lane) < size; }

}  // namespace

IRoundController* BoxBase::gameController() const { return round_.get(); }

void BoxBase::setInfo(IRoundController* controller, ObjectPool* pool) {
    round_ = Handle<IRoundController>(controller);
    pool_ = pool;
}

bool BoxBase::IsLongNote(int /*num*/, float size) { return size >= kLongNoteSize; }

int BoxBase::calculateLength(float length) {
    // `std::clamp` needs a low bound no higher than its high bound, so the top is held at 1 or
    // more.
    const int top = std::max(1, GameConstants::MAXHLNC);
    // One unit covers two DBSIZE lengths, rounded up: a length of 5 DBSIZE gives 2.5 and so 3
    // units, if MAXHLNC allows it.
    float units = std::ceil(length / GameConstants::DBSIZE * 0.5f);
    // Zero divided by zero is not a number and would pass through the clamp into an undefined
    // cast; it counts as the minimum.
    if (std::isnan(units)) return 1;
    return static_cast<int>(std::clamp(units, 1.0f, static_cast<float>(top)));
}

int BoxBase::TotalTouchedNotes() const {
    if (!IsLongNote()) return 1;
    // Counts the length held, not the length of the note: 2.2 DBSIZE held gives 3, and a hold with
    // nothing held gives 0.
    return CeilToInt(heldLength / GameConstants::DBSIZE);
}

// A hold scores by held length and ignores the speed factor; a tap is multiplied by it and cut to
// a whole number. With bonus 2 and difficulty 1, holding 3.4 DBSIZE gives 4 + 2 + 1 = 7, while a
// tap at factor 1.5 gives 1.5 * 4 = 6. Without a round the bonus is 0 and the difficulty 1.
int BoxBase::calculateScore() const {
    IRoundController* round = gameController();
    const int bonus = round ? round->GetScoreTouchedBonus(boxState) : 0;
    const int difficulty = round ? round->GetDifficulty() : 1;
    if (IsLongNote()) return CeilToInt(heldLength / GameConstants::DBSIZE) + bonus + difficulty;
    const float factor = round ? round->GetBoostSpeedFactor() : 1.0f;
    return static_cast<int>(std::trunc(factor * static_cast<float>(bonus + difficulty + 1)));
}

float BoxBase::getTopAnchor() const { return transform()->position().y + sizeY; }

float BoxBase::getTopAnchorLocal() const { return transform()->localPosition().y + sizeY + 0.1f; }

// `note_id` carries `animIndex`, not the `noteId` field, and `mustHitSection` is true for the
// player's notes.
nlohmann::json BoxBase::NoteEventData() const {
    return nlohmann::json{{"note_id", animIndex}, {"note_tag", noteTag}, {"mustHitSection", !isOpponent}};
}

// Every per-note flag is cleared first because the object has usually served an earlier note. Two
// values are not set here: `sizeY` comes from `setScaleBox`, and `isNoteDownToUp` must already be
// right, since the mask choice at the end reads it.
void BoxBase::initBox(int boxID_, int num_, float speed_, float midiLengthNote_, glm::vec3 localPosition, int lane_,
                      int animIndex_, bool isOpponent_, bool isShowNote_, const std::string& noteTag_,
                      float noteStartTime_, int noteId_, int midi_) {
    canTouchLong = false;
    isJudged = false;
    heldLength = 0.0f;
    isTouchEnded = false;
    touchDistance = 0.0f;
    touchContainerY = 0.0f;
    isLastBox = false;
    lastHapticHeld = 0.0f;
    relationshipBox = nullptr;
    isTouched = false;
    ignoreTouch = false;
    isTriggerMissed = false;
    isExitedBottom = false;
    isTriggerPerfect = false;

    boxID = boxID_;
    num = num_;
    speed = speed_;
    midiLengthNote = midiLengthNote_;
    lane = lane_;
    animIndex = animIndex_;
    isOpponent = isOpponent_;
    isShowNote = isShowNote_;
    noteTag = noteTag_;
    noteStartTime = noteStartTime_;
    noteId = noteId_;
    midi = midi_;
    touchIndex = -1;

    transform()->SetLocalPosition(localPosition);
    // An inactive box skips the delayed second reset and relies on the flags cleared above.
    if (gameObject()->activeInHierarchy()) StartCoroutine(WaitAndResetTouch());
    ApplyLaneSprites(lane);

    IRoundController* round = gameController();
    if (round && round->IsTwoVexlerMode())
        maskInteraction = isNoteDownToUp ? SpriteMaskInteraction::VisibleInsideMask
                                         : SpriteMaskInteraction::VisibleOutsideMask;
}

// Clears the touch flags again after the next fixed update and shows the arrow, so a touch state
// set between `initBox` and that step does not last. `isJudged` and `heldLength` are not part of
// this second reset.
Coroutine BoxBase::WaitAndResetTouch() {
    co_yield WaitForFixedUpdate{};
    isTouched = false;
    isTouchEnded = false;
    canTouchLong = false;
    Show(icon, isShowNote, gameObject());
}

void BoxBase::setScaleBox(float size, int /*num*/) {
    if (size >= kLongNoteSize) {
        SetScaleBoxForLongNote(size);
        return;
    }
    // A tap keeps the given size for position tests only; its drawn scale is DBSIZE both ways.
    sizeY = size;
    transform()->SetLocalScale({GameConstants::DBSIZE, GameConstants::DBSIZE, 0.0f});
}

void BoxBase::SetScaleBoxForLongNote(float size) {
    sizeY = size;
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (SceneObject* l = lineObj.get()) {
        // The pivot sits at the arrow's end of the line, so scaling stretches it towards the tail:
        // downwards for a note moving up, upwards for one moving down.
        if (RectTransform* rt = l->rectTransform()) rt->pivot = {0.5f, isNoteDownToUp ? 1.0f : 0.0f};
    }
    if (SceneObject* end = lineEnd.get()) {
        if (RectTransform* rt = end->rectTransform()) {
            glm::vec2 anchor{0.5f, isNoteDownToUp ? 0.0f : 1.0f};
            rt->anchorMin = anchor;
            rt->anchorMax = anchor;
        }
        // A box cut to nothing keeps its cap as it was rather than scaling it to infinity.
        if (size != 0.0f) end->transform()->SetLocalScale({1.0f, (isNoteDownToUp ? 1.0f : -1.0f) / size, 0.0f});
    }
    if (SceneObject* l = lineObj.get()) {
        // The line was hidden if the last note on this box was a touched hold, so it is switched
        // on again here.
        if (l != gameObject()) l->SetActive(true);
        l->transform()->SetLocalScale({1.0f, size, 0.0f});
    }
}

bool BoxBase::UsesOpponentSprites() const {
    IRoundController* round = gameController();
    // With no round to ask, an opponent's note uses the opponent's sprites.
    return isOpponent && !(round && round->IsOpNoteSameWithPlayer());
}

// Animation frames win when the slot has a frame animation and the list covers the lane; otherwise
// the still sprite is used. If neither covers the lane, the slot keeps what it had.
void BoxBase::ApplySpriteFromLists(const Handle<SceneObject>& /*renderer*/, SpriteSlot& slot, int lane_,
                                   const std::vector<std::string>& own, const std::vector<std::string>& opponent,
                                   music::NoteSpriteList::Part part) {
    const bool opp = UsesOpponentSprites();
    if (slot.hasFrameAnimation && noteSpriteList) {
        if (const music::SpriteListData* frames = noteSpriteList->ForLane(part, opp, lane_)) {
            slot.frames = frames->sprites;
            return;
        }
    }
    const auto& sprites = opp ? opponent : own;
    if (LaneIn(lane_, sprites.size())) slot.sprite = sprites[static_cast<size_t>(lane_)];
}

void BoxBase::ApplyLaneSprites(int lane_) {
    const bool opp = UsesOpponentSprites();
    const auto& icons = opp ? iconSpriteListOpponent : iconSpriteList;
    const auto& lines = opp ? lineSpriteListOpponent : lineSpriteList;
    const auto& ends = opp ? lineEndSpriteListOpponent : lineEndSpriteList;
    const SceneObject* self = gameObject();
    using Part = music::NoteSpriteList::Part;

    if (!noteSpriteList) {
        // A template with fewer sprites than lanes keeps the sprite it has.
        if (LaneIn(lane_, icons.size())) iconView.sprite = icons[static_cast<size_t>(lane_)];
        if (line && LaneIn(lane_, lines.size())) lineView.sprite = lines[static_cast<size_t>(lane_)];
        if (lineEnd && LaneIn(lane_, ends.size())) lineEndView.sprite = ends[static_cast<size_t>(lane_)];
        Show(line, isShowNote, self);
        Show(lineEnd, isShowNote, self);
        if (lineClone && LaneIn(lane_, lines.size())) lineCloneView.sprite = lines[static_cast<size_t>(lane_)];
        if (lineCloneEnd && LaneIn(lane_, ends.size())) lineCloneEndView.sprite = ends[static_cast<size_t>(lane_)];
    } else {
        const music::NoteSpriteList& lists = *noteSpriteList;
        // A part is worked on when either source covers the lane, the still sprites or the frame
        // lists.
        auto inLists = [&](Part part, const std::vector<std::string>& sprites) {
            return LaneIn(lane_, sprites.size()) || lists.ForLane(part, opp, lane_) != nullptr;
        };
        ApplySpriteFromLists(icon, iconView, lane_, iconSpriteList, iconSpriteListOpponent, Part::Icon);
        if (line && inLists(Part::Line, lines))
            ApplySpriteFromLists(line, lineView, lane_, lineSpriteList, lineSpriteListOpponent, Part::Line);
        if (lineEnd && inLists(Part::LineEnd, ends))
            ApplySpriteFromLists(lineEnd, lineEndView, lane_, lineEndSpriteList, lineEndSpriteListOpponent,
                                 Part::LineEnd);
        if (lineClone && inLists(Part::Line, lines))
            ApplySpriteFromLists(lineClone, lineCloneView, lane_, lineSpriteList, lineSpriteListOpponent, Part::Line);
        if (lineCloneEnd && inLists(Part::LineEnd, ends))
            ApplySpriteFromLists(lineCloneEnd, lineCloneEndView, lane_, lineEndSpriteList, lineEndSpriteListOpponent,
                                 Part::LineEnd);
        Show(line, isShowNote, self);
        Show(lineEnd, isShowNote, self);
    }
    Show(icon, isShowNote, self);
}

// The box's position is its head and the tail trails it by `sizeY`. For a note moving down with
// the perfect line at 4, a head at 1 and size 3 put the tail at 4, which already counts as past.
// Without a perfect area the answer is false, so no hold is ended by position.
bool BoxBase::IsTailPastPerfectArea() const {
    IRoundController* round = gameController();
    Transform* area = round ? round->GetPerfectArea(isNoteDownToUp) : nullptr;
    if (!area) return false;
    const float y = transform()->position().y;
    const float perfectY = area->position().y;
    return isNoteDownToUp ? y - sizeY >= perfectY : y + sizeY <= perfectY;
}

std::vector<Handle<Character>> BoxBase::SideFigures() const {
    IRoundController* round = gameController();
    MapData* stage = round ? round->GetMapData() : nullptr;
    if (!stage) return {};
    return isOpponent ? stage->GetOpPlayer(noteTag) : stage->GetMyPlayer(noteTag);
}

// The order matters: the miss is checked before the exit, because `endMoving` hands the box back
// and nothing may use it afterwards in this frame. The two-player branch leaves before the
// automatic play below, so there the opponent's notes are not pressed by the box itself.
void BoxBase::Update() {
    IRoundController* round = gameController();
    if (!round || !round->isPlaying()) return;
    const bool twoPlayer = round->IsTwoVexlerMode();

    if (!isTriggerMissed && round->IsBoxPassTouchArea(*this)) {
        // Set for touched boxes too; the miss functions decide whether the passing counts.
        isTriggerMissed = true;
        if (twoPlayer)
            HandleMissNote();
        else
            MissIfUntouched();
    }
    if (!isExitedBottom && round->isTriggerExitBottom1(*this)) {
        isExitedBottom = true;
        if (GameConstants::TEST_MODE) {
            // In test mode a touched hold is credited with its full length; for an untouched box
            // `touchEnd` returns at once.
            heldLength = sizeY;
            touchEnd();
        }
        endMoving();
        return;   // the box has left the round
    }
    if (twoPlayer) {
        if (isMustTouch) round->isTriggerPerfect(*this);
        if (IsLongNote() && isTouched && IsTailPastPerfectArea()) touchEnd();
        return;
    }
    // `isOpponent` is tested last, so the round is asked about the player's notes as well. The
    // call may stay true over several frames; `touchedBox` refuses a second touch, so the note
    // plays once.
    if (isMustTouch && round->isTriggerPerfect(*this) && isOpponent) {
        Transform* container = round->GetBoxsContainer(isNoteDownToUp);
        touchedBox(0.0f, container ? container->position().y : 0.0f);
    }
    if (isOpponent) {
        // The opponent's held length is the distance travelled since the touch; the absolute value
        // serves both directions of movement.
        if (isMustTouch && IsLongNote() && isTouched)
            longTouchedBox(std::fabs(startTouchPositionY - transform()->position().y));
        return;
    }
    if (IsLongNote() && isTouched && IsTailPastPerfectArea()) touchEnd();
}

// Stores the judgement that `calculateScore` and the hold effect read later, so it has to run
// before `touchEnd`. A PERFECT also places the effect at the perfect line, in the box's own
// column.
void BoxBase::JudgeTouch(IRoundController& round) {
    boxState = round.PlayBoxTouchedEffectText(*this);
    if (boxState == TouchJudgement::PERFECT) {
        Transform* area = round.GetPerfectArea(isNoteDownToUp);
        glm::vec3 at{transform()->position().x, area ? area->position().y : 0.0f, 0.0f};
        round.addTouchEffect(*this, at, animIndex, touchEffPrefab.get());
    }
}

// Runs a press from start to finish: it informs the round, marks the box, judges it, then starts a
// hold or completes a tap. True means the press was used, even if the round or the box ended
// during it; false means the box was already touched or has no round.
bool BoxBase::touchedBox(float touchDistance_, float containerY) {
    if (isTouched) return false;
    IRoundController* round = gameController();
    if (!round) return false;
    // Lets the function notice that a call into the round destroyed this box, before it touches a
    // member again.
    Handle<BoxBase> self = this;

    round->TruePressButton(isOpponent);
    music::EventHandler* events = round->GetChartEventHandler();
    // The chart's handler gets the press first; the round's own success handling runs only when
    // the handler does not take it.
    const bool taken = events && events->HandleEvent(music::ChartEventType::TOUCHED_NOTE, NoteEventData());
    if (!taken) round->HandleTouchSuccessNote(*this);
    // A round reacting to the press may end itself or this box; stop when it did.
    if (!self || !(round = gameController())) return true;

    Show(icon, false, gameObject());
    // Has to be set before the `touchEnd` calls below, which return at once for an untouched box.
    isTouched = true;
    touchDistance = touchDistance_;
    startTouchPositionY = transform()->position().y;
    touchContainerY = containerY;

    const bool twoPlayer = round->IsTwoVexlerMode();
    // Only the player's notes outside two-player mode are judged here; in the other cases
    // `boxState` is left alone.
    if (!twoPlayer && !isOpponent && !isJudged) {
        JudgeTouch(*round);
        isJudged = true;
    }

    const bool playsLane = !isOpponent || twoPlayer;
    if (IsLongNote()) {
        canTouchLong = true;
        SceneObject* self_ = gameObject();
        // The held copy takes the place of the original line: it inherits pivot, position and
        // scale, and `longTouchedBox` then shortens the copy while the original stays hidden.
        Show(lineObj, false, self_);
        SceneObject* clone = cloneLineObj.get();
        if (clone) {
            // For a note that is not shown the copy is still placed and scaled, but not switched
            // on.
            if (isShowNote && clone != self_) clone->SetActive(true);
            if (SceneObject* l = lineObj.get()) {
                RectTransform* from = l->rectTransform();
                RectTransform* to = clone->rectTransform();
                if (from && to) to->pivot = from->pivot;
                clone->transform()->SetPosition(l->transform()->position());
                clone->transform()->SetLocalScale(l->transform()->localScale());
            }
        }
        if (SceneObject* cloneEnd = lineCloneEnd.get()) {
            if (SceneObject* end = lineEnd.get()) {
                RectTransform* from = end->rectTransform();
                RectTransform* to = cloneEnd->rectTransform();
                if (from && to) {
                    to->anchorMin = from->anchorMin;
                    to->anchorMax = from->anchorMax;
                }
                cloneEnd->transform()->SetLocalScale(end->transform()->localScale());
                cloneEnd->transform()->SetLocalPosition(end->transform()->localPosition());
            }
        }
        // The hold starts (pose and lane loop) before a box whose tail is already past the
        // perfect area ends at once, so that the end stops what the start began.
        for (auto& h : SideFigures())
            if (Character* c = h.get()) c->SingLongStart(animIndex);
        if (playsLane) round->StartLoopTouchAnim(lane, isNoteDownToUp);
        if (IsTailPastPerfectArea()) touchEnd();
    } else {
        for (auto& h : SideFigures())
            if (Character* c = h.get()) c->Sing(animIndex);
        if (playsLane) round->PlayTouchAnim(lane, isNoteDownToUp);
        // A tap has no release to wait for, so it is scored within the press.
        touchEnd();
    }
    if (!self || !(round = gameController())) return true;

    if (GameConstants::TEST_MODE && isLastBox) round->SetSafePositionY(getTopAnchor() + 99999.0f);
    round->OnTouchedBox(*this);
    return true;
}

// Takes the total distance held so far, not the step since the last call. Calls after the end, or
// on a tap, do nothing.
void BoxBase::longTouchedBox(float holdDistance) {
    if (isTouchEnded || !IsLongNote()) return;
    IRoundController* round = gameController();
    if (!round) return;
    // Keeps the largest distance, so a smaller later value cannot lower the score.
    heldLength = std::max(heldLength, holdDistance);

    // The effect repeats once the hold has grown by more than the step since the last one: with
    // step 3, a distance of 3.1 fires, and the next must exceed 6.1. Only a PERFECT press earns
    // it, and outside two-player mode only the player's notes do.
    if ((!isOpponent || round->IsTwoVexlerMode()) && holdDistance > lastHapticHeld + kHapticHoldStep &&
        boxState == TouchJudgement::PERFECT) {
        lastHapticHeld = holdDistance;
        Transform* container = round->GetBoxsContainer(isNoteDownToUp);
        glm::vec3 at{transform()->position().x, container ? container->position().y : 0.0f, 0.0f};
        round->addTouchEffect(*this, at, animIndex, touchEffPrefab.get());
        platform::Services::Haptics().Play(platform::HapticPattern::MediumImpact);
    }

    if (SceneObject* clone = cloneLineObj.get()) {
        if (Transform* area = round->GetPerfectArea(isNoteDownToUp)) {
            glm::vec3 p = clone->transform()->position();
            // Pins the copy's start to the perfect line while the box itself moves on.
            p.y = area->position().y;
            clone->transform()->SetPosition(p);
        }
        glm::vec3 s = clone->transform()->localScale();
        // What is left of the line: size 10 with 4 held draws 6. The cap is scaled by 1 / 6 to
        // keep its own size, and is left alone at 0, where the division would fail.
        const float rest = std::max(0.0f, std::fabs(sizeY - holdDistance));
        clone->transform()->SetLocalScale({s.x, rest, 1.0f});
        if (rest != 0.0f)
            if (SceneObject* cloneEnd = lineCloneEnd.get())
                cloneEnd->transform()->SetLocalScale({1.0f, (isNoteDownToUp ? 1.0f : -1.0f) / rest, 0.0f});
    }
    if (IsTailPastPerfectArea()) touchEnd();
}

// Closes a touch exactly once, whether called by the release, the tail passing the line or the
// exit. The opponent's notes stop their animation but add neither score nor health.
void BoxBase::touchEnd() {
    if (!isTouched || isTouchEnded) return;
    isTouchEnded = true;   // first: whatever the round does with the score, it scores once
    IRoundController* round = gameController();
    if (round) {
        if (!isOpponent) round->AddScore(calculateScore());
        if (IsLongNote()) {
            // Stops the lane loop and the singing pose that `touchedBox` started for the hold.
            round->StopLoopTouchAnime(lane, isNoteDownToUp);
            for (auto& h : SideFigures())
                if (Character* c = h.get()) c->SingLongEnd(animIndex);
            if (!isOpponent) {
                // The first unit heals nothing: 5 DBSIZE held is 3 units and adds 2, while
                // anything up to 2 DBSIZE adds none. The amount comes from the length held, not
                // the note's full length.
                const int n = std::max(0, calculateLength(heldLength) - 1);
                if (n > 0)
                    if (HealthBar* bar = round->GetHealthBar()) bar->Increase(n);
            }
        }
    }
    Show(cloneLineObj, false, gameObject());
}

void BoxBase::MissIfUntouched() {
    IRoundController* round = gameController();
    // Only an untouched player's note that had to be pressed counts as a miss; `ignoreTouch`
    // exempts a box.
    if (!round || isTouched || !round->isPlaying() || isOpponent || !isMustTouch || ignoreTouch) return;
    music::EventHandler* events = round->GetChartEventHandler();
    // A handler that takes the event replaces the round's own miss.
    if (events && events->HandleEvent(music::ChartEventType::MISS_NOTE, NoteEventData())) return;
    // A missed hold weighs by its full size: 5 DBSIZE passes 3 where a tap passes 1, within the
    // MAXHLNC limit.
    round->MissNote(lane, IsLongNote() ? static_cast<float>(calculateLength(sizeY)) : 1.0f);
}

// The two-player variant does not look at `isOpponent`, so a note missed on either side reaches
// the round.
void BoxBase::HandleMissNote() {
    IRoundController* round = gameController();
    if (!round || isTouched || !round->isPlaying() || !isMustTouch) return;
    round->HandleMissNote(*this);
}

void BoxBase::endMoving() {
    gameObject()->SetActive(false);
    // The pool belongs to the round, so the raw pointer is used only while the round's handle
    // still resolves.
    if (pool_ && gameController()) pool_->ReturnToPool(gameObject());
    // Counts each box that leaves, touched or missed; the argument is true for the player's notes.
    // The handle is read again, as the round may have changed state during the return to the pool.
    if (IRoundController* round = gameController()) round->countBoxPass(!isOpponent);
    Show(cloneLineObj, false, gameObject());
}

// Clears a subset of the state: `sizeY`, `boxState`, `lane` and `ignoreTouch` are among the fields
// that keep their values, so a reset box still needs `initBox` and `setScaleBox` before its next
// note.
void BoxBase::reset() {
    isTouched = false;
    canTouchLong = false;
    isTouchEnded = false;
    isJudged = false;
    touchDistance = 0.0f;
    touchContainerY = 0.0f;
    heldLength = 0.0f;
    lastHapticHeld = 0.0f;
    isTriggerPerfect = false;
    isTriggerMissed = false;
    isExitedBottom = false;
    num = 0;
    speed = 0.0f;
    noteStartTime = 0.0f;
    relationshipBox = nullptr;
    isLastBox = false;
}

// The links to other boxes and `noteSpriteList` are not visited, so they have to be set in code on
// each box that needs them.
void BoxBase::VisitFields(FieldVisitor& v, BoxBase& self) {
    v.field("iconSpriteList", self.iconSpriteList);
    v.field("iconSpriteListOpponent", self.iconSpriteListOpponent);
    v.field("lineSpriteList", self.lineSpriteList);
    v.field("lineSpriteListOpponent", self.lineSpriteListOpponent);
    v.field("lineEndSpriteList", self.lineEndSpriteList);
    v.field("lineEndSpriteListOpponent", self.lineEndSpriteListOpponent);
    v.field("icon", self.icon);
    v.field("line", self.line);
    v.field("lineEnd", self.lineEnd);
    v.field("lineClone", self.lineClone);
    v.field("lineCloneEnd", self.lineCloneEnd);
    v.field("lineObj", self.lineObj);
    v.field("cloneLineObj", self.cloneLineObj);
    v.field("touchEffPrefab", self.touchEffPrefab);
    v.field("priorityCheckTouch", self.priorityCheckTouch);
    v.field("isMustTouch", self.isMustTouch);
    v.field("isMustTouchExactly", self.isMustTouchExactly);
    v.field("iconView", self.iconView);
    v.field("lineView", self.lineView);
    v.field("lineEndView", self.lineEndView);
    v.field("lineCloneView", self.lineCloneView);
    v.field("lineCloneEndView", self.lineCloneEndView);
    v.field("maskInteraction", self.maskInteraction);
    v.field("boxID", self.boxID);
    v.field("num", self.num);
    v.field("speed", self.speed);
    v.field("lane", self.lane);
    v.field("animIndex", self.animIndex);
    v.field("noteId", self.noteId);
    v.field("noteTag", self.noteTag);
    v.field("noteStartTime", self.noteStartTime);
    v.field("midi", self.midi);
    v.field("midiLengthNote", self.midiLengthNote);
    v.field("isOpponent", self.isOpponent);
    v.field("isShowNote", self.isShowNote);
    v.field("isNoteDownToUp", self.isNoteDownToUp);
    v.field("sizeY", self.sizeY);
    v.field("isLastBox", self.isLastBox);
    v.field("ignoreTouch", self.ignoreTouch);
    v.field("touchIndex", self.touchIndex);
    v.field("isTouched", self.isTouched);
    v.field("canTouchLong", self.canTouchLong);
    v.field("isTouchEnded", self.isTouchEnded);
    v.field("isJudged", self.isJudged);
    v.field("boxState", self.boxState);
    v.field("heldLength", self.heldLength);
    v.field("isTriggerPerfect", self.isTriggerPerfect);
}

void RegisterGameplayBoxComponents() {
    ComponentRegistry::Register<BoxBase>();
    ComponentRegistry::Register<TextScoreBonusEffect>();
    ComponentRegistry::Register<TouchEffect>();
    ComponentRegistry::Register<HealthBar>();
    RegisterRoundVisuals();
    ComponentRegistry::Register<MapData>();
    ComponentRegistry::Register<Character>();
}

}  // namespace nf
