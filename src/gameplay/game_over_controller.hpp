#pragma once
// The game-over screen: the flags and the booster offer the round's scene change reads.
#include "engine/core/engine.hpp"
#include "gameplay/boost_effect_state.hpp"

namespace nf {

class GameOverController : public MonoBehaviour {
public:
    bool isReplayPress = false;
    BoostType offeredItem = BoostType::Health;
    bool offerShown = false;
    void ShowBoostItemAutoUse(BoostType item) {
        offeredItem = item;
        offerShown = true;
    }
    static void VisitFields(FieldVisitor& v, GameOverController& s) { v.field("isReplayPress", s.isReplayPress); }
};

}  // namespace nf
