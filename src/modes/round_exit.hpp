#pragma once
// The way out of an extra mode's round: the main interstitial with the loading overlay, then
// the mode's list scene, at once when no advert shows and when a shown one closes. An advert
// whose close never comes does not keep the player in the round: the scene loads after
// kAdvertCloseLimit seconds.
#include <string>

#include "engine/core/engine.hpp"

namespace nf::round_exit {

inline constexpr float kAdvertCloseLimit = 10.0f;
// The wait between the end of a round and leaving it.
inline constexpr float kLeaveDelay = 1.0f;

void LeaveAfterInterstitial(MonoBehaviour& owner, const std::string& scene);

// Progression keys of the modes: prefix + the play context's current song id.
std::string SongIndexKey(const std::string& prefix);

}  // namespace nf::round_exit
