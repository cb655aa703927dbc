// Touch handling, judging, score, combo and health of the round.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "activity/round_result_record.hpp"
#include "foundation/game_constants.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_judging.hpp"
#include "gameplay/round_score.hpp"
#include "gameplay/round_timing.hpp"
#include "foundation/setting_store.hpp"
#include "platform/services.hpp"

namespace nf {

namespace {
// The note boxes of the still-existing objects of a held list.
std::vector<BoxBase*> BoxesOf(const std::vector<Handle<SceneObject>>& held) {
    // Entries whose object is gone, or has no BoxBase, are left out. The result holds raw
    // pointers, so it is meant for use right away and not for keeping.
    std::vector<BoxBase*> out;
    for (auto& h : held)
        if (auto* o = h.get())
            if (auto* b = o->GetComponent<BoxBase>()) out.push_back(b);
    return out;
}
}  // namespace

namespace {
// World y of a transform. The round asks it of every box several times a frame, so the two
// common shapes (a scene root, or a child of an unrotated scene root such as the box
// container) are read straight from the local values; anything else takes the full chain.
float FastWorldY(const Transform* t) {
    const Transform* parent = t->parent();
    if (!parent) return t->localPosition().y;
    // The shortcut holds only for a parent that is itself a root and has exactly the identity
    // rotation. With the parent at y = -15, scale 1 and a local y of 18, the result is 3.
    if (!parent->parent() && parent->localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        return parent->localPosition().y + parent->localScale().y * t->localPosition().y;
    return t->position().y;
}
float WorldY(const BoxBase& b) { return FastWorldY(b.transform()); }
float LocalX(const BoxBase& b) { return b.transform()->localPosition().x; }
float LocalY(const BoxBase& b) { return b.transform()->localPosition().y; }
// The lower end is the box's own world y and the upper end follows from sizeY, so the touch tests
// can cover the whole length of a long box.
round_judging::BoxReach ReachOf(const BoxBase& b) {
    const float y = WorldY(b);
    return {LocalX(b), y, round_judging::UpperReach(y, b.sizeY), b.IsLongNote()};
}
}  // namespace

// ---- geometry ----

float GameController::GetJudgeAreaHeight() const { return round_judging::JudgeAreaHeight(boxSpeed, baseBoxSpeed); }

float GameController::UpperReach(const BoxBase* box) {
    return UpperReachOf(*box);
}

float GameController::UpperReachOf(const BoxBase& box) { return round_judging::UpperReach(WorldY(box), box.sizeY); }

// Both directions share one tap area; the parameter has no effect.
Transform* GameController::GetPerfectArea(bool /*upward*/) const { return tTapArea.get(); }

void GameController::ResetPerfectArea() { perfectArea = tTapArea; }

// Presses count only in the part of the world at or below y = 0.
bool GameController::IsPressLine(float y) { return y <= 0.0f; }

// True once the box has come down to the line or below it. It can be asked every frame: the
// handler it calls returns at once for a box that has already crossed.
bool GameController::isTriggerPerfect(BoxBase& box) {
    Transform* p = GetPerfectArea(box.isNoteDownToUp);
    if (p && FastWorldY(p) >= WorldY(box)) {
        OnBoxTriggerPrefectLine(box);
        return true;
    }
    return false;
}

// True when the box is at least d below the line; false without a line.
bool GameController::IsBoxOverLine(BoxBase& box, float d) {
    Transform* p = GetPerfectArea(box.isNoteDownToUp);
    return p && WorldY(box) <= FastWorldY(p) - d;
}

bool GameController::IsBoxTouchLine(BoxBase& box) {
    Transform* p = GetPerfectArea(box.isNoteDownToUp);
    if (!p) return false;
    const float py = FastWorldY(p), y = WorldY(box), tol = GameConstants::BOX_TOUCH_TOLERANCE;
    return py - tol <= y && y <= py + tol;
}

// The test takes the upper end of the box, so a long box has not passed while its tail is still in
// reach.
bool GameController::IsBoxPassTouchArea(BoxBase& box) {
    if (!tTapArea) return false;
    return round_judging::PassedTouchArea(UpperReachOf(box), FastWorldY(tTapArea.get()), GetJudgeAreaHeight());
}

bool GameController::isTriggerEnterTop(BoxBase& box) {
    return topTransform && topTransform->localPosition().y >= WorldY(box);
}

bool GameController::isTriggerEnterBottom1(BoxBase& box) {
    return bottom1Transform && bottom1Transform->localPosition().y >= WorldY(box);
}

bool GameController::isTriggerExitBottom1(BoxBase& box) {
    return bottom1Transform && box.sizeY <= bottom1Transform->localPosition().y - WorldY(box);
}

// Opponent boxes can't be hit. A box already touched counts only if it is long and the caller asks
// for touched ones, which is how a held note is found again.
bool GameController::IsTouchOnBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) {
    return !box.isOpponent && ((isLongPool && includeTouched) || !box.isTouched) &&
           round_judging::TouchOnBox(p, ReachOf(box));
}

bool GameController::IsTouchNearBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) {
    return !box.isOpponent && ((isLongPool && includeTouched) || !box.isTouched) &&
           round_judging::TouchNearBox(p, ReachOf(box), GetJudgeAreaHeight());
}

// Finds the boxes under a touch, best candidate first. Only the touch's x matters for the height
// test, since y is replaced by that of the perfect line. An exact pass runs first; if it finds
// nothing and touched boxes were not asked for, a second pass accepts boxes that are merely near.
std::vector<BoxBase*> GameController::getBoxTouched(glm::vec3 point, bool onlyLong, bool includeTouched) {
    std::vector<BoxBase*> found;
    Transform* perfect = GetPerfectArea(isNoteDownToUp);
    const glm::vec3 test(point.x, perfect ? FastWorldY(perfect) : 0.0f, point.z);
    auto pass = [&](bool strict) {
        auto visit = [&](bool isLongPool) {
            return [&, isLongPool](BoxBase* b) {
                if (strict) {
                    if (IsTouchOnBox(test, *b, isLongPool, includeTouched)) found.push_back(b);
                } else if (!b->isMustTouchExactly && IsTouchNearBox(test, *b, isLongPool, false)) {
                    found.push_back(b);
                }
            };
        };
        // A search for held notes skips the short pool in the exact pass.
        if (!(strict && onlyLong)) ForEachActiveBox(visit(false), true, false);
        ForEachActiveBox(visit(true), false, true);
    };
    pass(true);
    if (!includeTouched && found.empty()) pass(false);
    // A strict order: priority, then height; ties keep the scan order (stable sort), so
    // two boxes never compare both ways.
    std::stable_sort(found.begin(), found.end(), [](const BoxBase* a, const BoxBase* b) {
        if (a->priorityCheckTouch != b->priorityCheckTouch) return a->priorityCheckTouch < b->priorityCheckTouch;
        // At equal priority the lower box wins, so of two boxes in reach the one that came down
        // first is pressed. Callers that press take just the front of the list.
        return LocalY(*a) < LocalY(*b);
    });
    return found;
}

// ---- touches ----

glm::vec3 GameController::ScreenToWorld(glm::vec2 screen) const {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    // Without a camera the screen position is returned unconverted.
    if (!cam) return glm::vec3(screen, 0.0f);
    glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
    return glm::vec3(w.x, w.y, 0.0f);
}

void GameController::HandleTouch() {
    const bool mouseUsed = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    // The finger path also runs when there is no input at all, because it clears heldBoxes in that
    // case. Real touches take precedence over the mouse.
    if (Input::touchCount() > 0 || !mouseUsed) HandleFingerTouches();
    else HandleMouseTouch();
}

// Presses a box together with its chord partner, so one touch can play both. The partner joins
// only if it is still untouched and reports that it must be touched. Both go into the caller's
// held list, while only the first box's lane is recorded.
void GameController::PressWithPartner(BoxBase* first, glm::vec3 point, glm::vec3 w,
                                      std::vector<Handle<SceneObject>>& into) {
    roundRecord->OnPressedLane(first->lane);
    PressBox(*first, 0, point, w);
    into.emplace_back(first->gameObject());
    BoxBase* partner = first->relationshipBox.get();
    if (partner && !partner->isTouched && partner->IsMustTouch()) {
        PressBox(*partner, 0, point, w);
        into.emplace_back(partner->gameObject());
    }
}

void GameController::HandleFingerTouches() {
    const int n = Input::touchCount();
    if (n == 0) {
        heldBoxes.clear();
        return;
    }
    // This list is built anew each frame and compared with heldBoxes at the end to find the notes
    // that were let go.
    std::vector<Handle<SceneObject>> held;
    const float containerLocalY = boxsContainer ? boxsContainer->transform()->localPosition().y : 0.0f;
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        const glm::vec3 w = ScreenToWorld(t.position);
        const glm::vec3 point(w.x, std::fabs(containerLocalY - w.y), 0.0f);
        switch (t.phase) {
            case TouchPhase::Began: {
                // A new touch looks for untouched boxes of both lengths, whereas the hold below
                // asks for long ones and includes those already touched.
                auto list = getBoxTouched(point, false, false);
                if (!list.empty()) PressWithPartner(list.front(), point, w, held);
                HandleLanePress(w, BoxesOf(held));
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                for (BoxBase* b : getBoxTouched(point, true, true)) {
                    HoldLongBox(*b, i, point);
                    held.emplace_back(b->gameObject());
                    if (BoxBase* partner = b->relationshipBox.get()) HoldLongBox(*partner, i, point);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                for (BoxBase* b : getBoxTouched(point, false, true)) {
                    // The partner is read before the release, so the pair is still known whatever
                    // touchEnd does to the first box.
                    BoxBase* partner = b->relationshipBox.get();
                    ReleaseTouchedBox(b, i);
                    if (partner) ReleaseTouchedBox(partner, i);
                }
                break;
        }
    }
    // Ends each box that was held last frame and is not held now, for example when a finger slid
    // off it. Boxes are matched by boxID. Boxes released above are already out of heldBoxes, so
    // they don't end here a second time.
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

void GameController::HandleMouseTouch() {
    const glm::vec3 w = ScreenToWorld(Input::mousePosition());
    const float containerWorldY = boxsContainer ? boxsContainer->transform()->position().y : 0.0f;
    const glm::vec3 point(w.x, std::fabs(containerWorldY - w.y), 0.0f);
    if (Input::GetMouseButtonDown(0)) {
        auto list = getBoxTouched(point, false, false);
        // The mouse path has one pointer and keeps its boxes in heldBoxes directly, from button
        // down to button up.
        if (!list.empty()) PressWithPartner(list.front(), point, w, heldBoxes);
        HandleLanePress(w, BoxesOf(heldBoxes));
    } else if (Input::GetMouseButton(0)) {
        for (BoxBase* b : getBoxTouched(point, true, true)) {
            HoldLongBox(*b, 0, point);
            if (BoxBase* partner = b->relationshipBox.get()) HoldLongBox(*partner, 0, point);
        }
    } else if (Input::GetMouseButtonUp(0)) {
        // Works on a copy, because ReleaseTouchedBox erases from heldBoxes while this loop runs.
        auto copy = heldBoxes;
        for (auto& h : copy)
            if (auto* o = h.get())
                if (auto* b = o->GetComponent<BoxBase>()) ReleaseTouchedBox(b, 0);
        heldBoxes.clear();
    }
}

// Passes the box its distance to the perfect line, negative while it is still above: a line at -3
// and a box at -2.5 give -0.5. An opponent box is remembered as pressed but gets no touch.
void GameController::PressBox(BoxBase& box, int /*finger*/, glm::vec3 /*containerPoint*/, glm::vec3 worldPoint) {
    if (!IsPressLine(worldPoint.y)) return;
    if (!box.isOpponent) {
        Transform* p = GetPerfectArea(box.isNoteDownToUp);
        const float py = p ? FastWorldY(p) : 0.0f;
        box.touchedBox(py - WorldY(box), boxsContainer ? boxsContainer->transform()->localPosition().y : 0.0f);
    }
    pressedBox = box.gameObject();
}

void GameController::HoldLongBox(BoxBase& box, int /*finger*/, glm::vec3 /*point*/) {
    if (!box.canTouchLong) return;
    // The sign is turned round for upward notes, so in both directions a positive value means that
    // the box has gone past the line.
    if (!box.isNoteDownToUp) {
        Transform* p = GetPerfectArea(false);
        box.longTouchedBox((p ? FastWorldY(p) : 0.0f) - WorldY(box));
    } else {
        Transform* p = GetPerfectArea(true);
        box.longTouchedBox(WorldY(box) - (p ? FastWorldY(p) : 0.0f));
    }
}

void GameController::ReleaseTouchedBox(BoxBase* box, int /*finger*/) {
    if (!box) return;
    box->touchEnd();
    pressedBox = {};
    SceneObject* o = box->gameObject();
    for (auto it = heldBoxes.begin(); it != heldBoxes.end(); ++it)
        if (it->get() == o) {
            // Erasing invalidates the iterator, so the loop must stop here.
            heldBoxes.erase(it);
            break;
        }
}

// Settles what a press means besides hitting a note. A lucky item under the finger comes first and
// uses the press up. After that, a press that hit no box counts as a wrong tap, unless a late box
// excuses it.
void GameController::HandleLanePress(glm::vec3 w, const std::vector<BoxBase*>& pressed) {
    Transform* perfect = GetPerfectArea(isNoteDownToUp);
    if (LuckyItemManager* lucky = LuckyItemManager::ins(); lucky && IsPressLine(w.y)) {
        if (lucky->HandleTouch(w.x, perfect ? FastWorldY(perfect) : 0.0f, 0.0f, isNoteDownToUp)) {
            PlayTouchAnim(GetLanePress(w.x), isNoteDownToUp);
            return;
        }
    }
    if (!pressed.empty() || w.y > 0.0f) return;
    const int lane = GetLanePress(w.x);
    roundRecord->OnPressedLane(lane);
    // The lane is -1 when there are no lanes, and that value must not reach MissPressButton.
    if (lane < 0 || lane >= static_cast<int>(defaulBoxPos.size()) || HasMissedBoxInArea(w)) return;
    MissPressButton(lane, isNoteDownToUp);
}

// Returns the lane whose centre is nearest in x, with no limit on the distance. With lanes at -3,
// -1, 1 and 3, a press at 0 is equally near to lanes 1 and 2, and the lower index wins.
int GameController::GetLanePress(float x) const {
    int best = -1;
    float bestD = 0.0f;
    for (size_t i = 0; i < defaulBoxPos.size(); ++i) {
        if (!defaulBoxPos[i]) continue;
        const float d = std::fabs(defaulBoxPos[i]->position().x - x);
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

void GameController::MissPressButton(int lane, bool upward) {
    PlayTouchAnim(lane, upward);
    LuckyItemManager* lucky = LuckyItemManager::ins();
    // With the boost or the matching lucky item, a wrong tap shows its animation but costs no
    // health and leaves the combo alone.
    if (BoostEffectState::isGhostTapBoost || (lucky && lucky->IsNotLoseHpWhenTouchWrong())) return;
    MissNote(lane, mapData ? mapData->hpReduceWhenPressWrong : 1);
}

// The point is ignored: one untouched player box past the touch area, in whichever lane, is
// enough. The scan can't be stopped early, so the flag makes the remaining calls return at once.
bool GameController::HasMissedBoxInArea(glm::vec3 /*point*/) {
    bool found = false;
    ForEachActiveBox([&](BoxBase* b) {
        if (found || b->isOpponent || b->isTouched || !IsBoxPassTouchArea(*b)) return;
        Debug::Log("have box miss press " + b->gameObject()->name);
        found = true;
    });
    return found;
}

TouchJudgement GameController::JudgeBoxTouch(BoxBase& box) {
    Transform* p = GetPerfectArea(box.isNoteDownToUp);
    return round_judging::Judge(p ? FastWorldY(p) : 0.0f, WorldY(box), GetJudgeAreaHeight());
}

// Runs its work once per box, guarded by the flag set at the end. It mutes the vocals after two
// untouched boxes in a row and decides which character gets the focus.
void GameController::OnBoxTriggerPrefectLine(BoxBase& box) {
    if (box.isTriggerPerfect) return;
    BoxBase* prev = box.previousBox.get();
    BoxBase* next = box.nextBox.get();
    if (!box.isTouched && prev && !prev->isTouched && musicController)
        musicController->SetVolume(RoundMusic::Vocal, 0.0f);
    const float now = Time::timeSinceLevelLoad;
    // The focus moves ahead of time to the next box's side if that side differs, the last switch
    // is long enough ago and the next box is far enough behind. The round's first box has no
    // predecessor and sets the focus without these tests.
    if (!prev || (next && next->isOpponent != box.isOpponent &&
                  now - lastFocusSwitchTime > GameConstants::MIN_FOCUS_CHANGE_TIME &&
                  LocalY(*next) - LocalY(box) > GameConstants::MIN_FOCUS_CHANGE_DISTANCE)) {
        BoxBase* target = next ? next : &box;
        isFocusOnOpponent = target->isOpponent;
        FocusCharacter(mapData ? (target->isOpponent ? mapData->opPlayer.get() : mapData->myPlayer.get()) : nullptr);
        lastFocusSwitchTime = now;
    } else if (isFocusOnOpponent != box.isOpponent && now - lastFocusSwitchTime > GameConstants::MIN_FOCUS_CHANGE_TIME) {
        FocusCharacter(mapData ? (box.isOpponent ? mapData->opPlayer.get() : mapData->myPlayer.get()) : nullptr);
        lastFocusSwitchTime = now;
        isFocusOnOpponent = box.isOpponent;
    }
    box.isTriggerPerfect = true;
}

void GameController::TruePressButton(bool isOpponentBox) {
    // Brings back the vocals that a miss or untouched boxes had muted.
    if (musicController) musicController->SetVolume(RoundMusic::Vocal, 1.0f);
    if (!isOpponentBox) platform::Services::Haptics().Play(platform::HapticPattern::MediumImpact);
    focusTimer = 0.0f;
}

void GameController::OnTouchedBox(BoxBase& box) {
    if (onTouchBox.HasSubscribers()) onTouchBox.Raise(&box);
}

void GameController::countBoxPass(bool withJudgement) {
    ++passedBoxCount;
    // passedNoteCount covers only judged boxes, and GetPerfectPercent divides by it, so boxes
    // without a judgement must not raise it.
    if (withJudgement) ++passedNoteCount;
}

// ---- score, combo and health ----

std::string GameController::FormatTimingText(float offset) { return round_score::TimingText(offset); }

// Judges the touch, updates the counters and the round record, and shows the result. The combo
// goes up before the text is made, so the text shows the new value.
TouchJudgement GameController::PlayBoxTouchedEffectText(BoxBase& box) {
    const TouchJudgement j = JudgeBoxTouch(box);
    round_score::Count(j, perfectCount, goodCount, coolCount, badCount);
    ++combo;
    roundRecord->CoolCount = coolCount;
    roundRecord->GoodCount = goodCount;
    roundRecord->PerfectCount = perfectCount;
    const float due = round_timing::DueMusicTime(box.noteStartTime);
    // Positive means late: a note due at 12.0 and touched at 12.05 has an offset of 0.05.
    const float offset = (musicController ? musicController->GetPlayTime() : 0.0f) - due;
    lastComboText = std::to_string(combo);
    lastTimingText = FormatTimingText(offset);
    if (TextScoreBonusEffect* text = SpawnJudgementText()) text->PlayEffectByState(j, lastComboText, lastTimingText);
    return j;
}

// For a judgement that is already known: nothing is measured, so the timing text stays empty.
void GameController::PlayBoxTouchedEffectTextByState(TouchJudgement j) {
    round_score::Count(j, perfectCount, goodCount, coolCount, badCount);
    ++combo;
    lastComboText = std::to_string(combo);
    lastTimingText.clear();
    if (TextScoreBonusEffect* text = SpawnJudgementText()) text->PlayEffectByState(j, lastComboText, "");
}

int GameController::GetScoreTouchedBonus(TouchJudgement j) const {
    return round_score::TouchedBonus(j, combo, SCORE_TOUCHED_PERFECT, SCORE_TOUCHED_GOOD, SCORE_TOUCHED_COOL);
}

// Takes the new total, not an amount to add. The score is stored before the UI is told to refresh.
void GameController::updateScore(int v) {
    score = v;
    roundRecord->Score = v;
    if (gameUI) gameUI->UpdateScoreInfo();
}

// Whole units of speed above the base: 10.7 over a base of 8 gives 2. A slower speed gives 0, not
// a negative bonus.
int GameController::GetScoreBonusBySpeed() const {
    return static_cast<int>(std::floor(std::max(0.0f, boxSpeed - baseBoxSpeed)));
}

// A speed of 1.5 gives 5 and 1.0 gives 0. Below 1.0 the result is negative: 0.5 gives -5.
int GameController::GetScoreBonusByGameSpeed() const { return static_cast<int>((gameSpeed - 1.0f) * 10.0f); }

float GameController::GetPerfectPercent() const {
    return round_score::PerfectPercent(perfectCount, passedNoteCount);
}

bool GameController::IsUnDying() const {
    // The protection is measured in music time and does not apply without a music controller.
    return musicController && musicController->GetPlayTime() < undyingUntil;
}

// The guards come first, so a protected player loses nothing and gets no lucky star. The star
// follows only a loss above 0.
void GameController::DecreaseHP(float amount) {
    if (notDie) return;
    LuckyItemManager* lucky = LuckyItemManager::ins();
    if (IsUnDying() || (lucky && lucky->IsNotLoseHpWhenMissNote())) return;
    if (healthBar) healthBar->Decrease(amount);
    if (amount > 0.0f && lucky) lucky->GenerateLuckyItem(LuckyItemKind::LuckyStar);
}

// A miss has its full effect even when DecreaseHP holds the health back: the vocals go silent, the
// miss is counted and the combo returns to 0.
void GameController::MissNote(int lane, float damage) {
    DecreaseHP(damage);
    if (Character* player = mapData ? mapData->myPlayer.get() : nullptr) player->MissNote(lane);
    PlayTouchAnimMiss(lane, isNoteDownToUp);
    if (musicController) musicController->SetVolume(RoundMusic::Vocal, 0.0f);
    ++missCount;
    roundRecord->MissCount = missCount;
    if (gameUI) gameUI->UpdateScoreInfo();
    combo = 0;
    // Subscribers get a null box here, because a wrong tap has no box to report.
    if (onMissOrWrongTapBox.HasSubscribers()) onMissOrWrongTapBox.Raise(nullptr);
}

// A player's hit heals by 1. An opponent's hit hurts the player if the stage sets enemyDamage, and
// the stage's minimum remaining health is passed along with the damage.
void GameController::HandleTouchSuccessNote(BoxBase& box) {
    if (!healthBar) return;
    if (!box.isOpponent) healthBar->Increase(1);
    else if (mapData && mapData->enemyDamage > 0.0f)
        healthBar->Decrease(mapData->enemyDamage, mapData->minHPRemainWhenEnemyDamage);
}

void GameController::HandleEndTouchSuccessNote(BoxBase& /*box*/) {}
void GameController::HandleMissNote(BoxBase& /*box*/) {}

void GameController::SpawnPendingLuckyStar() {
    LuckyItemManager* lucky = LuckyItemManager::ins();
    if (BoostEffectState::isLuckyStarBoost && lucky) {
        lucky->GenerateLuckyItem(LuckyItemKind::LuckyStarItemBoost);
        // The boost is spent once its item is made. Without a manager the flag stays set, and a
        // later call can still use it.
        BoostEffectState::isLuckyStarBoost = false;
    }
}

}  // namespace nf
