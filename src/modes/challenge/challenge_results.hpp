#pragma once
// The challenge round's two closing screens: the result screen of a finished round (WIN or
// LOSE with the task's lines) and the broken panel of a round that can no longer meet its
// task. Both offer a skip by rewarded advert while the task is not yet done for the node,
// and a replay.
#include "activity/challenge.hpp"
#include "activity/challenge_screens.hpp"
#include "gameplay/result_screens.hpp"

namespace nf {

class ChallengeGameResult : public JMBGameResult {
public:
    static constexpr const char* kWin = "<color=#00FF00>WIN</color>";
    static constexpr const char* kLose = "<color=#FF0000>LOSE</color>";
    nf::Handle<Text> txtGameResult;
    nf::Handle<ChallengeController> challengeController;

    static void VisitFields(FieldVisitor& v, ChallengeGameResult& self);
    // The outcome the event handler judged for this round; judged here only when no handler
    // did (never twice: countable filters would count again).
    void Show(ChallengePtr node, ChallengeAchievementPtr task, const RoundCompletedActivity& activity);
    void OnClickBtnNext() override {}
    void OnClickBtnReplay() override;
    void OnClickBtnUnlockAndNext() override;
    void UpdateButtons() override {}
    void GetOverByAds();

    ChallengePtr node;
    ChallengeAchievementPtr task;
    bool won = false;

protected:
    void Start() override {}
    Coroutine UpdateInfo() override;
};

class ChallengeBrokenGameResult : public MonoBehaviour {
public:
    nf::Handle<Text> txtContent;
    nf::Handle<SceneObject> btnUnlockWithAds;
    nf::Handle<ChallengeController> challengeController;
    nf::Handle<GameController> gameController;  // none: the scene's round controller

    static void VisitFields(FieldVisitor& v, ChallengeBrokenGameResult& self);
    void Show(ChallengePtr node, ChallengeAchievementPtr task, const ChallengeRoundPayload& payload);
    void OnUnlockByAdsButtonClicked();
    void OnClickBtnReplay();

    ChallengePtr node;
    ChallengeAchievementPtr task;
};

// Skips the task by a rewarded advert; on success marks it done by advert, shows the road
// map again and reports it. Shared by both screens.
void SkipChallengeByAdvert(const ChallengePtr& node, const ChallengeAchievementPtr& task,
                           nf::Handle<ChallengeController> roadMap);
// Background-loads "GameChallenge", waits a second and replays the round.
Coroutine ChallengeReplayRoutine(nf::Handle<GameController> round);

}  // namespace nf
