/*
 * Keeps a whole-number health counter, the drawing order of two note layers and the visibility of
 * two button groups. A health change made while the round plays is clamped and then handed to
 * AfterChange, which updates triggers and label before it may ask the round for its game-over. The
 * counter and the button groups register themselves in their CurrentSlot when they start and clear
 * it when destroyed, which is how ins() finds them.
 */
#include "music/stage_health.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "music/round_link.hpp"

namespace nf {

// ---- PlayerHealth2 ----

void PlayerHealth2::Start() {
    CurrentSlot<PlayerHealth2>::Set(this);
    UpdateTriggers();
}

void PlayerHealth2::OnDestroy() {
    CurrentSlot<PlayerHealth2>::ClearIf(this);
}

// Bands may overlap: with 1..5 and 5..10, a health of 5 fires both, in list order. Matching
// triggers fire on each call, even when the health has not changed.
void PlayerHealth2::UpdateTriggers() {
    for (const PlayerHealthChange& band : listHealthChangeTrigger) {
        if (band.minHealth <= currentHealth && currentHealth <= band.maxHealth) {
            if (DoTrigger* t = band.animationTrigger.get()) t->Trigger();
        }
    }
    labelText = std::to_string(currentHealth - 1);
    TextView::On(txtCurrentHealth).SetText(labelText);
}

bool PlayerHealth2::RoundIsPlaying() const {
    const IMusicRound* round = CurrentRound::Get();
    return round && round->IsPlaying();
}

void PlayerHealth2::AfterChange() {
    UpdateTriggers();
    if (currentHealth < 1) {
        if (IHealthRound* round = CurrentRound::GetAs<IHealthRound>()) round->PreGameOver();
    }
}

void PlayerHealth2::SetHP(int value) {
    if (!RoundIsPlaying()) return;
    // A negative maxHealth counts as 0 here, because std::clamp needs its bounds in order.
    currentHealth = std::clamp(value, 0, std::max(0, maxHealth));
    AfterChange();
}

void PlayerHealth2::Change(int delta) {
    if (!RoundIsPlaying()) return;
    Debug::Log("ChangePlayerHealth2 " + std::to_string(delta));
    // In 64 bits: a huge delta from a chart must not wrap around.
    long long v = (long long)currentHealth + delta;
    // From 5, a delta of -8 gives -3, which is stored as 0 and leads AfterChange to the game-over.
    currentHealth = int(std::clamp<long long>(v, 0, std::max(0, maxHealth)));
    AfterChange();
}

// Skips AfterChange, so a refill never asks for a game-over.
void PlayerHealth2::RecoverFull() {
    currentHealth = maxHealth;
    UpdateTriggers();
}

// ---- tap areas ----

namespace {
void SetOrder(const std::vector<Handle<SceneObject>>& layer, int order) {
    for (const auto& h : layer)
        SortingOrderView::On(h).SetSortingOrder(order);
}
}  // namespace

void TapAreaController::ChangeLayer1(int order) { SetOrder(sNotesLayer1, order); }
void TapAreaController::ChangeLayer2(int order) { SetOrder(sNotesLayer2, order); }

void TapAreaGroupButton::Awake() {
    CurrentSlot<TapAreaGroupButton>::Set(this);
    SetGroupLeftActive(false);
    SetGroupRightActive(false);
}

void TapAreaGroupButton::OnDestroy() {
    CurrentSlot<TapAreaGroupButton>::ClearIf(this);
}

void TapAreaGroupButton::SetGroupLeftActive(bool shown) {
    if (SceneObject* g = groupButtonLeft.get()) g->SetActive(shown);
}

void TapAreaGroupButton::SetGroupRightActive(bool shown) {
    if (SceneObject* g = groupButtonRight.get()) g->SetActive(shown);
}

}  // namespace nf
