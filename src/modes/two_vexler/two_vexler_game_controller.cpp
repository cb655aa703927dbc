/*
 * Runs the two-player round on top of GameController by giving the geometry, touch and scoring
 * hooks a side: rising boxes are judged against the upper line, falling ones against the lower.
 * Loading finishes in LoadMapData, which builds roundState from the chart's two sides. Each frame
 * the upper container is set to the mirror of the lower one, and HandleTouch turns fingers or the
 * mouse into presses, holds and releases. Hits and wrong presses change roundState and then redraw
 * the share bar, while a box that slips past changes only sound and animation. ShowResult has the
 * winner decided before the result panel reads it.
 */
#include "modes/two_vexler/two_vexler_game_controller.hpp"

#include <cmath>

#include "activity/progression_reporter.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/map_data.hpp"
#include "modes/mode_geometry.hpp"
#include "modes/round_exit.hpp"
#include "modes/second_tap_area.hpp"
#include "modes/two_vexler/two_vexler_game_result.hpp"
#include "modes/two_vexler/two_vexler_health_bar.hpp"
#include "music/audio_manager.hpp"
#include "music/music_controller.hpp"
#include "music/stage_health.hpp"
#include "progression/character.hpp"
#include "services/ads_manager.hpp"

namespace nf {

namespace {
float WorldY(const BoxBase& b) { return b.transform()->position().y; }
float LocalX(const BoxBase& b) { return b.transform()->localPosition().x; }
float LocalY(const BoxBase& b) { return b.transform()->localPosition().y; }
// An unset marker reads as 0, a real height in the scene, so callers test the handle first.
float LocalYOf(const Handle<Transform>& t) { return t ? t->localPosition().y : 0.0f; }
}  // namespace

void TwoVexlerGameController::VisitFields(FieldVisitor& v, TwoVexlerGameController& s) {
    GameController::VisitFields(v, s);
    v.field("defaulBoxPos2", s.defaulBoxPos2);
    v.field("boxsContainer2", s.boxsContainer2);
    v.field("bottom2Transform", s.bottom2Transform);
    v.field("spriteMask", s.spriteMask);
    v.field("twoVexlerGameResult", s.twoVexlerGameResult);
}

bool TwoVexlerGameController::SelectPlayer1() const {
    const LevelController* lc = LevelController::ins();
    // With no LevelController the round behaves as if player 1 was selected, which makes the lower
    // side player one's.
    return lc ? lc->isSelectPlayer1 : true;
}

float TwoVexlerGameController::PerfectY(bool upward) const {
    Transform* p = GetPerfectArea(upward);
    // The 0 for a missing area is only a filler, since 0 is also the border between the halves.
    // The geometry tests check GetPerfectArea before they trust this height.
    return p ? p->position().y : 0.0f;
}

// With isSelectPlayer1 true, a falling box gives false != true, so it is player one's. With it
// false, the rising boxes are player one's. MissPressButton repeats this mapping for a bare side
// flag, so the two must change together.
bool TwoVexlerGameController::IsPlayerOneBox(const BoxBase& box) const { return box.isNoteDownToUp != SelectPlayer1(); }

// The label follows the side, not the role: when player one's boxes are the rising ones this
// returns "2", which keeps "Player 1" on the lower half.
std::string TwoVexlerGameController::GetPlayerOneNumber() const { return SelectPlayer1() ? "1" : "2"; }
std::string TwoVexlerGameController::GetPlayerTwoNumber() const { return SelectPlayer1() ? "2" : "1"; }

TwoVexlerHealthBar* TwoVexlerGameController::ShareBar() const {
    // Gives null when healthBar is unset or is another kind of bar, and the share is then simply
    // not drawn.
    return dynamic_cast<TwoVexlerHealthBar*>(healthBar.get());
}

// ---- set-up ----

void TwoVexlerGameController::LoadLayoutConstants() {
    // Both lines come from one constant with opposite signs, so they lie equally far from y = 0,
    // where IsUpperTouch splits the screen.
    tapAreaY = -GameConstants::TWO_PLAYER_TAP_AREA_Y;
    tapArea2Y = GameConstants::TWO_PLAYER_TAP_AREA_Y;
    baseBoxSpeed = GameConstants::TWO_PLAYER_BOX_SPEED_BASE;
    // Written as a negated test so that a NaN divisor is reported as well as zero or a negative
    // one.
    if (!(baseBoxSpeed > 0.0f))
        Debug::LogWarning("TwoVexler: the box speed divisor " + std::to_string(baseBoxSpeed) +
                          " is not positive; the judge height falls back to 1");
}

Coroutine TwoVexlerGameController::LoadMapData(Song song) {
    // The base load has to finish first, because the steps below read mapData, the music clock and
    // the chart events. After a load error roundState stays null, and the scoring methods check
    // for that.
    co_yield GameController::LoadMapData(song);
    if (HasRoundError()) co_return;
    BuildRoundState();
    UpdateEventHandler();
}

void TwoVexlerGameController::BuildRoundState() {
    const bool select1 = SelectPlayer1();
    music::SongNoteCounts counts;
    // !select1 is the isNoteDownToUp value of player one's boxes, so the first side of the counts
    // belongs to player one and the second to player two. Without a music controller the counts
    // keep their defaults.
    if (musicController) counts = musicController->Clock().GetSongDetail(!select1, boxSpeed);
    const Character* me = mapData ? mapData->myPlayer.get() : nullptr;
    const Character* op = mapData ? mapData->opPlayer.get() : nullptr;
    auto one = std::make_shared<TwoVexlerPlayerResult>("Player " + GetPlayerOneNumber(), "P" + GetPlayerOneNumber(),
                                                       counts.firstSideBoxes, counts.firstSideNotes,
                                                       me ? me->icon : std::string());
    auto two = std::make_shared<TwoVexlerPlayerResult>("Player " + GetPlayerTwoNumber(), "P" + GetPlayerTwoNumber(),
                                                       counts.secondSideBoxes, counts.secondSideNotes,
                                                       op ? op->icon : std::string());
    // An empty side only logs a warning; the round is still built and played.
    if (counts.firstSideBoxes == 0 || counts.secondSideBoxes == 0)
        Debug::LogWarning("TwoVexler: a chart side has no notes; its share stays at 0.5 until the other side scores");
    roundState = std::make_unique<TwoVexlerRoundState>(std::move(one), std::move(two));
    // Draws the starting share at once, so the bar doesn't wait for the first hit or wrong press.
    UpdateShareBar();
}

void TwoVexlerGameController::UpdateEventHandler() {
    music::EventHandler* events = GetChartEventHandler();
    if (!events) return;
    for (auto& l : events->noteEvents) {
        // Events without a note tag are left as they are, even when their type is touched or
        // missed.
        if (!l || !l->noteTag || l->noteTag->empty()) continue;
        if (l->eventType != music::ChartEventType::TOUCHED_NOTE && l->eventType != music::ChartEventType::MISS_NOTE)
            continue;
        // A tagged event that waited for a touch or a miss becomes a generate event, so it no
        // longer depends on how a player did. The flag beside it marks the event as one whose own
        // note is to be ignored for generation.
        l->eventType = music::ChartEventType::GENERATE_NOTE;
        l->ignoreGenerateNote = true;
    }
}

void TwoVexlerGameController::OnTapAreaLoaded() {
    // The second area must be in place before the loop, which reads tTapArea2 and gives both areas
    // the same two layers.
    EnsureSecondTapArea(*this, true);
    for (Transform* t : {tTapArea.get(), tTapArea2.get()}) {
        if (!t) continue;
        if (auto* tap = t->gameObject()->GetComponent<TapAreaController>()) {
            tap->ChangeLayer1(kUpperTapLayer1);
            tap->ChangeLayer2(kUpperTapLayer2);
        }
    }
}

// This and the next override are empty so that the base versions don't run. ShareBar needs
// healthBar to be a TwoVexlerHealthBar; a bar of another type put there would leave the share
// undrawn.
void TwoVexlerGameController::LoadCustomHealthBar(MapData*) {}
void TwoVexlerGameController::LoadCustomTimeBar() {}

void TwoVexlerGameController::RescaleLayout(float oldSize, float newSize) {
    GameController::RescaleLayout(oldSize, newSize);
    // The ratio needs a positive old size. Zero, negative and NaN sizes leave this mode's own
    // objects untouched, though the base has already done its part.
    if (!(oldSize > 0.0f)) return;
    // Going from size 5 to 6 gives 1.2, so an upper exit marker at y 10 moves to 12. The factor
    // applies to current values, so calling this twice for one change would scale twice.
    const float f = newSize / oldSize;
    if (!std::isfinite(f)) return;
    if (Transform* t = bottom2Transform.get()) t->SetLocalPosition(t->localPosition() * f);
    if (Transform* m = spriteMask.get()) {
        // The mask needs both scale and position multiplied; with only one of them it would no
        // longer cover the same part of the view.
        m->SetLocalScale(m->localScale() * f);
        m->SetLocalPosition(m->localPosition() * f);
    }
}

void TwoVexlerGameController::OnStartAnimationsDone() {
    GameController::OnStartAnimationsDone();
    // Comes after the base step, so the banner ends up hidden whatever that step does with it.
    // ResumeGame keeps the same order, and EndAnimationEnd brings the banner back.
    AdsManager::ins().hideBannerView(true);
}

void TwoVexlerGameController::ResumeGame() {
    GameController::ResumeGame();
    AdsManager::ins().hideBannerView(true);
}

// ---- the two containers ----

const std::vector<Handle<Transform>>& TwoVexlerGameController::GetDefaultBoxPos(bool upward) {
    return upward ? defaulBoxPos2 : defaulBoxPos;
}

Transform* TwoVexlerGameController::GetBoxsContainer(bool upward) const {
    const Handle<SceneObject>& c = upward ? boxsContainer2 : boxsContainer;
    return c ? c->transform() : nullptr;
}

Transform* TwoVexlerGameController::GetPerfectArea(bool upward) const { return upward ? tTapArea2.get() : tTapArea.get(); }

void TwoVexlerGameController::ClearBoxPools(bool destroy) {
    GameController::ClearBoxPools(destroy);
    // A scroll offset left on the upper container would shift the boxes placed in it next.
    if (boxsContainer2) boxsContainer2->transform()->SetLocalPosition(glm::vec3(0.0f));
}

void TwoVexlerGameController::MoveBoxContainer() {
    GameController::MoveBoxContainer();
    MirrorUpperContainer();
}

void TwoVexlerGameController::ResyncBoxContainer() {
    GameController::ResyncBoxContainer();
    MirrorUpperContainer();
}

void TwoVexlerGameController::MirrorUpperContainer() {
    // The upper container is the lower one mirrored: every move of the lower one (frame
    // steps, the run-up, skips and the revival rewind, which the base makes on the lower one
    // only) reaches the upper side the same frame.
    if (!boxsContainer2 || !boxsContainer) return;
    // The position is taken from the lower container's current place, not added up from steps, so
    // several calls in one frame are harmless. A lower y of -3.2 puts the upper one at 3.2, with x
    // and z copied.
    const glm::vec3 lower = boxsContainer->transform()->localPosition();
    boxsContainer2->transform()->SetLocalPosition({lower.x, -lower.y, lower.z});
}

void TwoVexlerGameController::Update() {
    GameController::Update();
    // Has to follow the base update, or moves made there would reach the upper side a frame late.
    MirrorUpperContainer();
}

// ---- geometry ----

bool TwoVexlerGameController::isTriggerPerfect(BoxBase& box) {
    // Without an area there is no line, so the box never triggers, rather than being compared with
    // PerfectY's filler 0.
    if (!GetPerfectArea(box.isNoteDownToUp)) return false;
    const float p = PerfectY(box.isNoteDownToUp), y = WorldY(box);
    // With lines at 3 and -3, a rising box triggers from y 3 upwards and a falling one from -3
    // downwards. Landing exactly on the line counts.
    if (box.isNoteDownToUp ? p <= y : p >= y) {
        // This runs again on every check while the box is beyond the line; the box's
        // isTriggerPerfect flag makes the later calls do nothing.
        OnBoxTriggerPrefectLine(box);
        return true;
    }
    return false;
}

bool TwoVexlerGameController::IsBoxOverLine(BoxBase& box, float d) {
    if (!GetPerfectArea(box.isNoteDownToUp)) return false;
    const float p = PerfectY(box.isNoteDownToUp), y = WorldY(box);
    // d is measured in the direction of travel. With d 0.5 and lines at 3 and -3, a rising box is
    // over at 3.5 and a falling one at -3.5.
    return box.isNoteDownToUp ? y >= p + d : y <= p - d;
}

bool TwoVexlerGameController::isTriggerExitBottom1(BoxBase& box) {
    // A rising box trails its length below its position, so sizeY is subtracted to find the tail.
    // With length 2 and the marker at 6, a box at 7 still has its tail at 5 and stays; at 8 it has
    // left.
    if (box.isNoteDownToUp) return bottom2Transform && WorldY(box) - box.sizeY >= LocalYOf(bottom2Transform);
    return GameController::isTriggerExitBottom1(box);
}

bool TwoVexlerGameController::isTriggerEnterBottom1(BoxBase& box) {
    // Entering is judged by the box's leading position, without sizeY, so a long box enters the
    // exit zone well before it has left through it.
    if (box.isNoteDownToUp) return bottom2Transform && WorldY(box) >= LocalYOf(bottom2Transform);
    return GameController::isTriggerEnterBottom1(box);
}

bool TwoVexlerGameController::isTriggerEnterTop(BoxBase& box) {
    return topTransform && WorldY(box) >= LocalYOf(topTransform);
}

bool TwoVexlerGameController::IsBoxPassTouchArea(BoxBase& box) {
    if (!GetPerfectArea(box.isNoteDownToUp)) return false;
    return mode_geometry::PassedLine(WorldY(box), box.sizeY, box.isNoteDownToUp, PerfectY(box.isNoteDownToUp),
                                     GetJudgeAreaHeight());
}

// Any height is accepted because getBoxTouched uses a finger's y only to choose the half. The
// check in PressBox therefore passes for each press here.
bool TwoVexlerGameController::IsPressLine(float) { return true; }

bool TwoVexlerGameController::IsTouchOnBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) {
    // A box already touched can match again only when it is from the long pool and the caller asks
    // for touched ones, so a short note can't be hit twice.
    return mode_geometry::InTightColumn(p.x, LocalX(box)) &&
           mode_geometry::TightSpan(WorldY(box), box.sizeY, box.isNoteDownToUp).Contains(p.y) &&
           ((isLongPool && includeTouched) || !box.isTouched);
}

bool TwoVexlerGameController::IsTouchNearBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) {
    // Same rule for touched boxes as the exact test, but with a wider column and a span that also
    // depends on the judge height.
    return mode_geometry::InLooseColumn(p.x, LocalX(box)) &&
           mode_geometry::LooseSpan(WorldY(box), box.sizeY, box.isNoteDownToUp, GetJudgeAreaHeight()).Contains(p.y) &&
           ((isLongPool && includeTouched) || !box.isTouched);
}

std::vector<BoxBase*> TwoVexlerGameController::getBoxTouched(glm::vec3 point, bool onlyLong, bool includeTouched) {
    const bool upper = IsUpperTouch(point.y);
    // The finger's own y is replaced by the line's. A tap at y 1.2 with the upper line at 3 is
    // tested at 3, so a player may press anywhere in their half of the lane.
    const glm::vec3 test(point.x, PerfectY(upper), 0.0f);
    std::vector<BoxBase*> found;
    auto pass = [&](bool strict) {
        auto visit = [&](bool isLongPool) {
            return [&, isLongPool](BoxBase* b) {
                // Both halves share the pools, so boxes of the other side have to be filtered out
                // here.
                if (b->isNoteDownToUp != upper) return;
                if (strict) {
                    if (IsTouchOnBox(test, *b, isLongPool, includeTouched)) found.push_back(b);
                } else if (!b->isMustTouchExactly && IsTouchNearBox(test, *b, isLongPool, false)) {
                    // The loose pass takes only untouched boxes and skips those that insist on an
                    // exact touch.
                    found.push_back(b);
                }
            };
        };
        if (!onlyLong) ForEachActiveBox(visit(false), true, false);
        ForEachActiveBox(visit(true), false, true);
    };
    pass(true);
    // The loose pass is a fallback for new presses that hit nothing exactly. Holds and releases
    // ask for touched boxes and so rely on the exact test alone.
    if (!includeTouched && found.empty()) pass(false);
    // Callers that press take only the front entry, so this order decides which of several
    // overlapping boxes gets the tap.
    mode_geometry::SortForTouch(
        found, upper, [](const BoxBase* b) { return b->priorityCheckTouch; }, [](const BoxBase* b) { return LocalY(*b); });
    return found;
}

void TwoVexlerGameController::OnBoxTriggerPrefectLine(BoxBase& box) {
    // The focus decision is made once per box, however often the line check repeats.
    if (box.isTriggerPerfect) return;
    BoxBase* prev = box.previousBox.get();
    BoxBase* next = box.nextBox.get();
    const float now = Time::timeSinceLevelLoad;
    const float minTime = GameConstants::TWO_PLAYER_MIN_FOCUS_CHANGE_TIME;
    auto focus = [&](const BoxBase& target) {
        isFocusOnOpponent = target.isOpponent;
        Character* who = nullptr;
        if (mapData) {
            auto list = target.isOpponent ? mapData->GetOpPlayer(target.noteTag) : mapData->GetMyPlayer(target.noteTag);
            // The first character listed for the note's tag is shown. With no stage data or no
            // match, FocusCharacter is given null.
            if (!list.empty()) who = list.front().get();
        }
        FocusCharacter(who);
        lastFocusSwitchTime = now;
    };
    // The first box of a chain sets the focus without waiting, on its successor if it has one.
    // Later boxes look ahead: if the next one belongs to the other character and is far enough
    // away, the view turns early, provided the minimum time since the last switch has passed.
    if (!prev || (next && next->isOpponent != box.isOpponent && now - lastFocusSwitchTime > minTime &&
                  LocalY(*next) - LocalY(box) > GameConstants::TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE)) {
        focus(next ? *next : box);
    } else if (isFocusOnOpponent != box.isOpponent && now - lastFocusSwitchTime > minTime) {
        focus(box);
    }
    box.isTriggerPerfect = true;
}

// ---- touches ----

void TwoVexlerGameController::HandleTouch() {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    auto toWorld = [cam](glm::vec2 s) {
        // Without a camera the screen point is used unchanged as a world point.
        if (!cam) return glm::vec3(s, 0.0f);
        glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(s, 0.0f));
        return glm::vec3(w.x, w.y, 0.0f);
    };
    const int n = Input::touchCount();
    if (n == 0) {
        // With no touches the mouse stands in for a single finger, with its own press, hold and
        // release branches.
        const bool mouse = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
        if (!mouse) {
            heldBoxes.clear();
            return;
        }
        const glm::vec3 w = toWorld(Input::mousePosition());
        // The press is tested before the held state, so a click frame counts as a press and not as
        // a hold.
        if (Input::GetMouseButtonDown(0)) {
            auto list = getBoxTouched(w, false, false);
            if (!list.empty()) {
                BoxBase* b = list.front();
                PressBox(*b, 0, w, w);
                heldBoxes.emplace_back(b->gameObject());
            }
            std::vector<BoxBase*> pressed;
            for (auto& h : heldBoxes)
                if (SceneObject* o = h.get())
                    if (auto* b = o->GetComponent<BoxBase>()) pressed.push_back(b);
            HandleLanePress(w, pressed);
        } else if (Input::GetMouseButton(0)) {
            for (BoxBase* b : getBoxTouched(w, true, true)) HoldLongBox(*b, 0, w);
        } else {
            // Releasing works through a copy, so the loop stays valid if a release changes
            // heldBoxes.
            auto copy = heldBoxes;
            for (auto& h : copy)
                if (SceneObject* o = h.get())
                    if (auto* b = o->GetComponent<BoxBase>()) ReleaseTouchedBox(b, 0);
            heldBoxes.clear();
        }
        return;
    }
    // One pressed list for the whole frame, shared by both halves: a finger that lands on a
    // box keeps a second finger of the same frame from counting as a wrong press.
    std::vector<Handle<SceneObject>> held;
    std::vector<BoxBase*> pressed;
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        const glm::vec3 w = toWorld(t.position);
        switch (t.phase) {
            case TouchPhase::Began: {
                auto list = getBoxTouched(w, false, false);
                if (!list.empty()) {
                    BoxBase* b = list.front();
                    // The finger number has no effect, because this class's PressBox ignores that
                    // argument.
                    PressBox(*b, 0, w, w);
                    held.emplace_back(b->gameObject());
                    pressed.push_back(b);
                    BoxBase* partner = b->relationshipBox.get();
                    // One finger also presses the linked box when that one must be touched and
                    // isn't yet. Both go into the lists, so neither is dropped below as let go.
                    if (partner && !partner->isTouched && partner->IsMustTouch()) {
                        PressBox(*partner, 0, w, w);
                        held.emplace_back(partner->gameObject());
                        pressed.push_back(partner);
                    }
                }
                // Called after the box search even on a hit; a non-empty pressed list makes it
                // return without a penalty.
                HandleLanePress(w, pressed);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                for (BoxBase* b : getBoxTouched(w, true, true)) {
                    HoldLongBox(*b, i, w);
                    held.emplace_back(b->gameObject());
                    // Held boxes count as pressed too, so they shield fingers that come later in
                    // this frame's touch list from a wrong press.
                    pressed.push_back(b);
                    if (BoxBase* partner = b->relationshipBox.get()) HoldLongBox(*partner, i, w);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                for (BoxBase* b : getBoxTouched(w, false, true)) {
                    // The partner is read before the release, so it is still reached if releasing
                    // changes the link.
                    BoxBase* partner = b->relationshipBox.get();
                    ReleaseTouchedBox(b, i);
                    if (partner) ReleaseTouchedBox(partner, i);
                }
                break;
        }
    }
    // Whatever was held last frame and isn't held now gets touchEnd, which covers a finger that
    // slid out of its lane without lifting. A box released in the Ended branch is missing from the
    // new list as well, so it can get touchEnd here after its release.
    for (auto& h : heldBoxes) {
        SceneObject* o = h.get();
        BoxBase* b = o ? o->GetComponent<BoxBase>() : nullptr;
        if (!b) continue;
        bool still = false;
        for (auto& k : held)
            if (SceneObject* ko = k.get())
                if (auto* kb = ko->GetComponent<BoxBase>(); kb && kb->boxID == b->boxID) still = true;
        if (!still) b->touchEnd();
    }
    heldBoxes = std::move(held);
}

void TwoVexlerGameController::PressBox(BoxBase& box, int, glm::vec3, glm::vec3 worldPoint) {
    if (!IsPressLine(worldPoint.y)) return;
    Transform* container = GetBoxsContainer(box.isNoteDownToUp);
    // The first argument is the signed way from box to line. With the upper line at 3, a box at
    // 2.8 gives 0.2; on the lower side, line -3 and box -2.8 give -0.2. Early is thus positive
    // above and negative below.
    box.touchedBox(PerfectY(box.isNoteDownToUp) - WorldY(box), container ? container->localPosition().y : 0.0f);
    pressedBox = box.gameObject();
}

void TwoVexlerGameController::HandleLanePress(glm::vec3 w, const std::vector<BoxBase*>& pressed) {
    if (!pressed.empty()) return;
    const bool upper = IsUpperTouch(w.y);
    const int lane = GetLanePress(w.x);
    // Lanes are checked against the lower side's starts for both halves, so the two sides need the
    // same number of lanes.
    if (lane < 0 || lane >= static_cast<int>(defaulBoxPos.size())) return;
    // If an untouched box on that side has already passed its touch area, the press is taken as a
    // late try for it and costs nothing.
    if (HasMissedBoxOnSide(upper)) return;
    MissPressButton(lane, upper);
}

bool TwoVexlerGameController::HasMissedBoxOnSide(bool upward) {
    BoxBase* missed = nullptr;
    ForEachActiveBox([&](BoxBase* b) {
        // Once one box is found the rest are skipped; one is enough for the answer and the log
        // line.
        if (missed || b->isNoteDownToUp != upward || b->isTouched || !IsBoxPassTouchArea(*b)) return;
        missed = b;
    });
    if (missed) Debug::Log("have box miss press " + missed->gameObject()->name);
    return missed != nullptr;
}

void TwoVexlerGameController::TruePressButton(bool) {
    // Both sides share one vocal channel, so the side argument isn't used.
    if (musicController) musicController->SetVolume(RoundMusic::Vocal, 1.0f);
    focusTimer = 0.0f;
}

void TwoVexlerGameController::MissPressButton(int lane, bool upward) {
    // The animation comes first, so a wrong press still shows when there is no roundState to score
    // it.
    PlayTouchAnim(lane, upward);
    if (!roundState) return;
    // With isSelectPlayer1 true, a press on the upper half is player two's miss, in line with
    // IsPlayerOneBox.
    if (upward == SelectPlayer1()) roundState->AddMissPlayerTwo();
    else roundState->AddMissPlayerOne();
    UpdateShareBar();
}

// ---- score ----

void TwoVexlerGameController::HandleTouchSuccessNote(BoxBase& box) {
    if (roundState) {
        // The hit is scored by the notes touched so far, so one box can be worth several units.
        const int units = box.TotalTouchedNotes();
        const TouchJudgement j = JudgeBoxTouch(box);
        if (IsPlayerOneBox(box)) roundState->AddHitPlayerOne(units, j);
        else roundState->AddHitPlayerTwo(units, j);
    }
    // The effect takes the box's x but the line's y, so it appears on the line even when the press
    // was early or late.
    addTouchEffect(box, glm::vec3(box.transform()->position().x, PerfectY(box.isNoteDownToUp), 0.0f), box.lane,
                   box.touchEffPrefab.get());
    UpdateShareBar();
}

void TwoVexlerGameController::HandleMissNote(BoxBase& box) {
    // roundState isn't touched here: a missed box leaves the share alone, unlike a wrong press.
    if (musicController) musicController->SetVolume(RoundMusic::Vocal, 0.0f);
    if (!mapData) return;
    Character* who = IsPlayerOneBox(box) ? mapData->myPlayer.get() : mapData->opPlayer.get();
    if (who) who->MissNote(box.lane);
}

void TwoVexlerGameController::UpdateShareBar() {
    if (!roundState) return;
    if (TwoVexlerHealthBar* bar = ShareBar()) bar->UpdateBar(roundState->GetPlayerOneShare());
}

// ---- touch animations ----

ImageAnimate* TwoVexlerGameController::LaneAnimation(int lane, bool upward) const {
    // The upper lanes use the base's note target list and the lower ones its touch list. Null
    // comes back for a lane out of range or an empty slot, and the three callers check for it.
    const auto& list = upward ? listNoteTargetEffect : listTouchEffect;
    if (lane < 0 || lane >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(lane)].get();
}

void TwoVexlerGameController::MoveLaneAnimation(ImageAnimate* anim, float y, bool thenBack) {
    Handle<Transform> t = anim->transform();
    // The tween can outlive the animation object, so it holds a handle and looks the transform up
    // on each step instead of keeping a raw pointer.
    auto get = [t] { return t ? t->localPosition().y : 0.0f; };
    auto set = [t](float v) {
        if (Transform* tr = t.get()) {
            glm::vec3 p = tr->localPosition();
            p.y = v;
            tr->SetLocalPosition(p);
        }
    };
    Tween tw = Tweens::To(get, set, y, kTouchAnimSeconds);
    // The rest position is local y 0. A single press moves to 0.18 and back, 0.1 seconds each way.
    if (thenBack) tw.OnComplete([get, set] { Tweens::To(get, set, 0.0f, kTouchAnimSeconds); });
}

void TwoVexlerGameController::PlayTouchAnim(int lane, bool upward) {
    ImageAnimate* anim = LaneAnimation(lane, upward);
    if (!anim) return;
    // The same image serves looped holds and single presses, so the flag is set on each start.
    anim->isLoop = false;
    anim->Play();
    MoveLaneAnimation(anim, upward ? kTouchAnimLift : -kTouchAnimLift, true);
}

void TwoVexlerGameController::StartLoopTouchAnim(int lane, bool upward) {
    ImageAnimate* anim = LaneAnimation(lane, upward);
    if (!anim) return;
    anim->isLoop = true;
    anim->Play();
    // Stays displaced for the length of the hold; StopLoopTouchAnime brings it back to 0.
    MoveLaneAnimation(anim, upward ? kTouchAnimLift : -kTouchAnimLift, false);
}

void TwoVexlerGameController::StopLoopTouchAnime(int lane, bool upward) {
    ImageAnimate* anim = LaneAnimation(lane, upward);
    if (!anim) return;
    anim->Stop();
    MoveLaneAnimation(anim, 0.0f, false);
}

// ---- end and way out ----

void TwoVexlerGameController::EndAnimationEnd() {
    isReady = true;
    // The round's music stops before the stage's instrumental starts; without one the result is
    // shown in silence.
    AudioManager2::Instance()->StopBGM();
    if (mapData && mapData->musicInst) AudioManager2::Instance()->PlayBGMusic(mapData->musicInst.shared(), false);
    BoostEffectState::ResetBoostEffects();
    AdsManager::ins().showBannerView(false);
    ShowResult();
}

void TwoVexlerGameController::ShowResult() {
    if (roundState) {
        // The winner must be settled first, since the panel reads it while building its texts.
        roundState->DecideWinner();
        if (TwoVexlerGameResult* r = twoVexlerGameResult.get()) r->Show(*roundState);
    }
    // Runs even without a roundState or a result panel, so the round is still recorded as
    // finished.
    CompleteRoundRecord();
}

Coroutine TwoVexlerGameController::GoToHomeCor() {
    co_yield WaitForSeconds{round_exit::kLeaveDelay};
    round_exit::LeaveAfterInterstitial(*this, "LevelSelectTwoVexler");
}

// Reloading the scene starts from a fresh controller, so no score or container offset has to be
// reset by hand.
void TwoVexlerGameController::OnReplayButtonClicked() { SceneManager::LoadScene("GameTwoVexler"); }

std::shared_ptr<RoundResultRecord> TwoVexlerGameController::CreateRoundResultRecord(const std::string& songId,
                                                                                    int week,
                                                                                    const std::string& weekId,
                                                                                    DifficultyMode difficulty) {
    // The mode's own record type carries only the round's identity at this point.
    auto r = std::make_shared<TwoVexlerRoundResultRecord>();
    r->SongId = songId;
    r->Week = week;
    r->WeekId = weekId;
    r->Difficulty = difficulty;
    return r;
}

void TwoVexlerGameController::ReportSongStarted() {
    // Start, fail and complete must use the same key prefix, or the reports of one round would not
    // belong together.
    ProgressionReporter::Instance().Sink().Start(round_exit::SongIndexKey("2vexler_song_index_"));
}
void TwoVexlerGameController::ReportSongFailed() {
    ProgressionReporter::Instance().Sink().Fail(round_exit::SongIndexKey("2vexler_song_index_"), score);
}
void TwoVexlerGameController::ReportSongCompleted() {
    ProgressionReporter::Instance().Sink().Complete(round_exit::SongIndexKey("2vexler_song_index_"), score);
}

}  // namespace nf
