/*
 * Keeps the booster choices as process-wide flags that the factor getters turn into multipliers. A
 * booster button asks for a rewarded advert, and only the reward callback reaches `OnActive`,
 * which sets the flag for its type. `Flag` is the one mapping from type to flag, shared by the
 * buttons' reads and writes. The flags outlive any scene object and stay set until
 * `ResetBoostEffects` runs.
 */
#include "gameplay/boost_effect_state.hpp"
#include "engine/core/process_state.hpp"

#include "engine/core/time.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"

namespace nf {

float BoostEffectState::GetBoostSpeedFactor() {
    // The two speed boosters multiply, so with both flags on the result is the product of both
    // factors; with neither it is 1.
    return (isSpeedDownBoost ? GameConstants::SPEED_DOWN_FACTOR : 1.0f) *
           (isSpeedUpBoost ? GameConstants::SPEED_UP_FACTOR : 1.0f);
}

float BoostEffectState::GetBoostHealthFactor() {
    return isHealthBoost ? GameConstants::HEALTH_BOOST_FACTOR : 1.0f;
}

void BoostEffectState::ResetBoostEffects() {
    isHealthBoost = isSpeedDownBoost = isSpeedUpBoost = isGhostTapBoost = isLuckyStarBoost = false;
}

// Returns a reference, so callers can assign through it as well as read it.
bool& BoostEffectState::Flag(BoostType type) {
    switch (type) {
        case BoostType::Health: return isHealthBoost;
        case BoostType::SpeedDown: return isSpeedDownBoost;
        case BoostType::SpeedUp: return isSpeedUpBoost;
        case BoostType::GhostTap: return isGhostTapBoost;
        case BoostType::LuckyStar: break;
    }
    // LuckyStar breaks out of the switch to here, which gives every path a flag to refer to.
    return isLuckyStarBoost;
}

std::vector<BoostType> BoostEffectState::OfferCandidates(bool ghostTapOffered, bool luckyStarOffered) {
    std::vector<BoostType> out;
    if (!isHealthBoost) out.push_back(BoostType::Health);
    if (ghostTapOffered && !isGhostTapBoost) out.push_back(BoostType::GhostTap);
    if (luckyStarOffered && !isLuckyStarBoost) out.push_back(BoostType::LuckyStar);
    return out;
}

std::optional<BoostType> BoostEffectState::DrawOffer(const std::vector<BoostType>& candidates) {
    if (candidates.empty()) return std::nullopt;
    // Depends on `Range` leaving out its upper bound: three candidates must give an index from 0
    // to 2.
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

const char* BoostTypeName(BoostType type) {
    switch (type) {
        case BoostType::Health: return "Health";
        case BoostType::SpeedDown: return "SpeedDown";
        case BoostType::SpeedUp: return "SpeedUp";
        case BoostType::GhostTap: return "GhostTap";
        case BoostType::LuckyStar: break;
    }
    return "LuckyStar";
}

void BoostItem::VisitFields(FieldVisitor& v, BoostItem& b) {
    v.field("gInUse", b.gInUse);
    v.field("txtInfo", b.txtInfo);
    v.field("boostType", b.boostType);
}

void BoostItem::Start() {
    const auto factor = [](float f) { return "x" + text::ToText(f); };
    Text* info = txtInfo.get();
    if (info && boostType == BoostType::Health) info->SetText(factor(GameConstants::HEALTH_BOOST_FACTOR));
    if (info && boostType == BoostType::SpeedDown) info->SetText(factor(GameConstants::SPEED_DOWN_FACTOR));
    if (info && boostType == BoostType::SpeedUp) info->SetText(factor(GameConstants::SPEED_UP_FACTOR));
    if (SceneObject* mark = gInUse.get()) mark->SetActive(BoostEffectState::Flag(boostType));
    if (Button* b = gameObject()->GetComponent<Button>()) {
        // The listener holds a handle, not `this`, so a click after the item is gone does nothing.
        Handle<BoostItem> self(this);
        b->onClick.AddListener([self] {
            if (BoostItem* item = self.get()) item->OnBtnClick();
        });
    }
}

void BoostItem::OnBtnClick() {
    if (asking_) return;
    // Set before the request, so that a callback run from inside `ShowRewardedAd` still has the
    // last word and clears it.
    asking_ = true;
    Handle<BoostItem> self(this);
    AdsManager::ins().ShowRewardedAd(
        [self] {
            if (BoostItem* b = self.get()) b->OnActive();
        },
        [self] {
            if (BoostItem* b = self.get()) b->OnAdNotWatched();
        },
        [self] {
            if (BoostItem* b = self.get()) b->OnAdNotWatched();
        },
        true);
}

void BoostItem::OnActive() {
    asking_ = false;
    if (SceneObject* mark = gInUse.get()) mark->SetActive(true);
    BoostEffectState::Flag(boostType) = true;
    const LevelController* lc = LevelController::ins();
    // Without a level controller the song part is empty and the event reads "BoostItem:Health:".
    analytics::Analytics::Design(std::string("BoostItem:") + BoostTypeName(boostType) + ":" +
                                 (lc ? lc->GetCurrentSong().id : std::string()));
}

void BoostItem::OnAdNotWatched() {
    // Both unrewarded outcomes end here; clearing the guard lets the player press again.
    asking_ = false;
    if (SceneObject* mark = gInUse.get()) mark->SetActive(false);
}

NF_REGISTER_RESET("gameplay.boost_effects", [] { BoostEffectState::ResetBoostEffects(); });

}  // namespace nf
