#pragma once
// The game-over screen: Replay (which the round's scene change reads through isReplayPress),
// or for a locked free-play song Unlock-and-replay paid with rewarded adverts; the
// confirmation trigger on its animator; and the booster offer between the lost round and the
// replayed one. An offer panel is a child found by name; its continue control lets the held
// replay scene activate.
#include <string>

#include "engine/core/engine.hpp"
#include "gameplay/boost_effect_state.hpp"

namespace nf {

class Text;

class GameOverController : public MonoBehaviour {
public:
    static constexpr const char* CONFIRM_TRIGGER = "Confirm";
    static constexpr const char* LEAVE_SOUND = "gameOverEnd";  // leaving the screen, either way
    // The offer panels, by booster: children of the screen with these names.
    static constexpr const char* HEALTH_OFFER_PANEL = "ItemBoostUseAuto";
    static constexpr const char* GHOST_TAP_OFFER_PANEL = "ItemGhostTappingBoostUseAuto";
    static constexpr const char* LUCKY_STAR_OFFER_PANEL = "ItemLuckyStarBoostUseAuto";

    bool isReplayPress = false;
    Handle<SceneObject> animator;  // the stage's own game-over animation, when it has one
    Handle<SceneObject> btnReplay, btnUnlockAndReplay;
    Handle<Text> txtNumAdsRemain;
    BoostType offeredItem = BoostType::Health;
    bool offerShown = false;

    // Replay: once per screen; the next round's scene loads in the background meanwhile.
    void OnBtnReplayClick();
    // A watched advert counts towards the song's price, then the song is replayed; without an
    // advert the screen stays with a toast.
    void OnClickBtnUnlockAndReplay();
    void ReplayLevel();
    // Shows the offer panel of the booster (none for the other types).
    void ShowBoostItemAutoUse(BoostType item);
    // The offer panel's continue: the panel goes, the replayed round's scene activates.
    void OnBoostOfferContinue();
    // Sets the trigger on the animator, when there is one.
    void Confirm(const std::string& trigger);

    static const char* OfferPanelName(BoostType item);

    static void VisitFields(FieldVisitor& v, GameOverController& s);

protected:
    void Start() override;

private:
    SceneObject* OfferPanel(BoostType item) const;
    Coroutine ReplayRoutine();
    bool askingAdvert_ = false;
};

}  // namespace nf
