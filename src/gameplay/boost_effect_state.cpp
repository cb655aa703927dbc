#include "gameplay/boost_effect_state.hpp"
#include "engine/core/process_state.hpp"

#include "foundation/game_constants.hpp"

namespace nf {

float BoostEffectState::GetBoostSpeedFactor() {
    return (isSpeedDownBoost ? GameConstants::SPEED_DOWN_FACTOR : 1.0f) *
           (isSpeedUpBoost ? GameConstants::SPEED_UP_FACTOR : 1.0f);
}

float BoostEffectState::GetBoostHealthFactor() {
    return isHealthBoost ? GameConstants::HEALTH_BOOST_FACTOR : 1.0f;
}

void BoostEffectState::ResetBoostEffects() {
    isHealthBoost = isSpeedDownBoost = isSpeedUpBoost = isGhostTapBoost = isLuckyStarBoost = false;
}

NF_REGISTER_RESET("gameplay.boost_effects", [] { BoostEffectState::ResetBoostEffects(); });

}  // namespace nf
