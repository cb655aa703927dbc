/*
 * Turns the base round's line tests around for boxes that climb: a box has reached a line once its
 * height is equal to it or greater. The line of judgement is the second tap area, made or found
 * when the tap area loads, and the tests against it answer false while it is absent. Touches go
 * through the shared span geometry with rising set to true, and song reports go to the progression
 * sink under one key.
 */
#include "modes/note_up/dtu_game_controller.hpp"

#include "activity/progression_reporter.hpp"
#include "gameplay/box_base.hpp"
#include "modes/mode_geometry.hpp"
#include "modes/round_exit.hpp"
#include "modes/second_tap_area.hpp"
#include "music/stage_health.hpp"

namespace nf {

namespace {
float WorldY(const BoxBase& b) { return b.transform()->position().y; }
float LocalX(const BoxBase& b) { return b.transform()->localPosition().x; }
float LocalY(const BoxBase& b) { return b.transform()->localPosition().y; }
constexpr const char* kKeyPrefix = "noteup_song_index_";
}  // namespace

// The 0 for an absent area is only a filler: the three tests that use this height check tTapArea2
// first, so boxes are never judged against height 0.
float DTUGameController::PerfectY() const { return tTapArea2 ? tTapArea2->position().y : 0.0f; }

// The direction argument is ignored, since both directions share the one upper area.
Transform* DTUGameController::GetPerfectArea(bool) const { return tTapArea2.get(); }

void DTUGameController::ResetPerfectArea() { perfectArea = tTapArea2; }

void DTUGameController::OnTapAreaLoaded() {
    // This comes before the early return, so the second area is still asked for when tTapArea is
    // null.
    EnsureSecondTapArea(*this, false);
    if (!tTapArea) return;
    if (auto* tap = tTapArea->gameObject()->GetComponent<TapAreaController>()) {
        tap->ChangeLayer1(kTapLayer1);
        tap->ChangeLayer2(kTapLayer2);
    }
}

void DTUGameController::MoveBoxContainer() {
    if (!boxsContainer) return;
    Transform* t = boxsContainer->transform();
    t->SetLocalPosition(t->localPosition() + glm::vec3(0.0f, boxSpeed * Time::deltaTime, 0.0f));
}

// Sets the height outright from containerTime instead of adding a step, which drops any error
// gathered by the per-frame moves. At speed 10 and time 2 the container stands at 20, whatever its
// height was before. It runs after the base call so that this position is the one that stays.
void DTUGameController::ResyncBoxContainer() {
    GameController::ResyncBoxContainer();
    if (boxsContainer) boxsContainer->transform()->SetLocalPosition(glm::vec3(0.0f, boxSpeed * containerTime, 0.0f));
}

bool DTUGameController::isTriggerPerfect(BoxBase& box) {
    // More than a test: each call that finds the box at or above the line also fires the line
    // event, and nothing here remembers an earlier firing.
    if (tTapArea2 && PerfectY() <= WorldY(box)) {
        OnBoxTriggerPrefectLine(box);
        return true;
    }
    return false;
}

// The offset d is counted upward from the line: with the line at 3 and d at 0.5, the answer turns
// true at 3.5.
bool DTUGameController::IsBoxOverLine(BoxBase& box, float d) { return tTapArea2 && WorldY(box) >= PerfectY() + d; }

bool DTUGameController::isTriggerExitBottom1(BoxBase& box) {
    // Subtracting sizeY asks about the end of the tail, so a long box counts as out only after its
    // whole length has gone by, whereas the entry tests below look at the head alone.
    return bottom1Transform && WorldY(box) - box.sizeY >= bottom1Transform->localPosition().y;
}

bool DTUGameController::isTriggerEnterBottom1(BoxBase& box) {
    return bottom1Transform && WorldY(box) >= bottom1Transform->localPosition().y;
}

bool DTUGameController::isTriggerEnterTop(BoxBase& box) {
    return topTransform && WorldY(box) >= topTransform->localPosition().y;
}

bool DTUGameController::IsBoxPassTouchArea(BoxBase& box) {
    return tTapArea2 && mode_geometry::PassedLine(WorldY(box), box.sizeY, true, PerfectY(), GetJudgeAreaHeight());
}

bool DTUGameController::IsTouchOnBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) {
    // An already touched box qualifies only when both isLongPool and includeTouched are set; one
    // of them alone is not enough. Opponent boxes are refused in every case.
    return !box.isOpponent && ((isLongPool && includeTouched) || !box.isTouched) &&
           mode_geometry::InTightColumn(p.x, LocalX(box)) &&
           mode_geometry::TightSpan(WorldY(box), box.sizeY, true).Contains(p.y);
}

bool DTUGameController::IsTouchNearBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) {
    return !box.isOpponent && ((isLongPool && includeTouched) || !box.isTouched) &&
           mode_geometry::InLooseColumn(p.x, LocalX(box)) &&
           mode_geometry::LooseSpan(WorldY(box), box.sizeY, true, GetJudgeAreaHeight()).Contains(p.y);
}

std::vector<BoxBase*> DTUGameController::getBoxTouched(glm::vec3 point, bool onlyLong, bool includeTouched) {
    // The base search; its stable order keeps the scan order between equal heights, which
    // the second stable sort keeps too: only the direction of the height order changes.
    std::vector<BoxBase*> found = GameController::getBoxTouched(point, onlyLong, includeTouched);
    mode_geometry::SortForTouch(
        found, true, [](const BoxBase* b) { return b->priorityCheckTouch; }, [](const BoxBase* b) { return LocalY(*b); });
    return found;
}

void DTUGameController::addTouchEffect(BoxBase& box, glm::vec3 position, int lane, SceneObject* effectTemplate) {
    // The splash always points the way of a falling note here: the base reads the direction
    // from the box, so it is given the box with the flag off for the call.
    const bool rising = box.isNoteDownToUp;
    box.isNoteDownToUp = false;
    GameController::addTouchEffect(box, position, lane, effectTemplate);
    // The box goes on rising after the splash, so its own flag must be back in place for whatever
    // reads it next.
    box.isNoteDownToUp = rising;
}

Coroutine DTUGameController::GoToHomeCor() {
    co_yield WaitForSeconds{round_exit::kLeaveDelay};
    round_exit::LeaveAfterInterstitial(*this, "Home");
}

void DTUGameController::ReportSongStarted() {
    ProgressionReporter::Instance().Sink().Start(round_exit::SongIndexKey(kKeyPrefix));
}
void DTUGameController::ReportSongFailed() {
    ProgressionReporter::Instance().Sink().Fail(round_exit::SongIndexKey(kKeyPrefix), score);
}
void DTUGameController::ReportSongCompleted() {
    ProgressionReporter::Instance().Sink().Complete(round_exit::SongIndexKey(kKeyPrefix), score);
}

}  // namespace nf
