#pragma once
// The game-over screen: Replay (which the round's scene change reads through isReplayPress),
// the confirmation trigger on its animator, and the booster offer between the lost round and
// the replayed one.
#include <string>

#include "engine/core/engine.hpp"
#include "gameplay/boost_effect_state.hpp"

namespace nf {

class GameOverController : public MonoBehaviour {
public:
    static constexpr const char* CONFIRM_TRIGGER = "Confirm";
    static constexpr const char* LEAVE_SOUND = "gameOverEnd";  // leaving the screen, either way

    bool isReplayPress = false;
    Handle<SceneObject> animator;  // the stage's own game-over animation, when it has one
    BoostType offeredItem = BoostType::Health;
    bool offerShown = false;

    // Replay: once per screen; the next round's scene loads in the background meanwhile.
    void OnBtnReplayClick();
    void ReplayLevel();
    void ShowBoostItemAutoUse(BoostType item) {
        offeredItem = item;
        offerShown = true;
    }
    // Sets the trigger on the animator, when there is one.
    void Confirm(const std::string& trigger);

    static void VisitFields(FieldVisitor& v, GameOverController& s) { v.field("isReplayPress", s.isReplayPress); }

private:
    Coroutine ReplayRoutine();
};

}  // namespace nf
