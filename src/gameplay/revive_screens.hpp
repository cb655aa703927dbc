#pragma once
// The two revive offers of the play scene. ReplayGame: a free-revival or a revive-by-advert
// button, a skip, and optionally a 3-second countdown that starts the advert by itself.
// RewardFullAutoShow: a countdown after which the rewarded interstitial starts by itself,
// its outcome handed to the scene's event lists.
#include <functional>
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

// The rules both the play screen and the revive screens decide by.
struct RevivalOffer {
    // The first offer of the run to a player with few games played, or an early death.
    static bool IsFree(int gamePlayCount, float musicTime, bool freeOfferedBefore);
    static bool IsEarlyDeath(float musicTime);
    // The automatic screen: a rewarded interstitial is held and the remote type allows it.
    static bool UseAutoScreen(bool rewardedReady);
    // The music time of the round in play, seconds (0 without a round).
    static float MusicTime();

    static constexpr float kCountdownSeconds = 3.0f;
};

class ReplayGame : public MonoBehaviour {
public:
    Handle<SceneObject> btnRevival;
    Handle<SceneObject> btnFreeRevival;
    bool hasCountDown = false;  // the 3-second countdown that starts the advert

    void ShowAdsRewardToRevival();
    void FreeRevival();
    void Skip();
    // What the Enter key presses: the revive button shown.
    void PressShownButton();
    bool countdownRunning() const { return countdown_.running(); }

    static void VisitFields(FieldVisitor& v, ReplayGame& s) {
        v.field("btnRevival", s.btnRevival);
        v.field("btnFreeRevival", s.btnFreeRevival);
        v.field("hasCountDown", s.hasCountDown);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();
    void StopCountdown();
    Coroutine CountdownRoutine();
    RoutineHandle countdown_;
};

class RewardFullAutoShow : public MonoBehaviour {
public:
    std::vector<std::function<void()>> onAutoRun;
    std::vector<std::function<void()>> onSkip;

    void ShowAdsReward();
    void Skip();
    bool countdownRunning() const { return countdown_.running(); }

    static void VisitFields(FieldVisitor&, RewardFullAutoShow&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopCountdown();
    Coroutine CountdownRoutine();
    RoutineHandle countdown_;
};

}  // namespace nf
