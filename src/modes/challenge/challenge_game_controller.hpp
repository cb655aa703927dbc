#pragma once
// The challenge round: an ordinary round in the "GameChallenge" scene that publishes its
// running record after every judged tap, miss and score change, and at the end of the song
// pushes the finished round instead of opening the standard result screen. It pauses under
// the broken panel when the event handler finds the task broken, and opens the challenge
// result screen for the finished round.
//
// A broken-task activity that arrives after the song's end pauses nothing.
//
// Without a playing challenge (the scene opened on its own) the round is not started: it
// logs "GameChallenge has no playing challenge" and returns to the road map.
#include "activity/activity_handler.hpp"
#include "gameplay/game_controller.hpp"

namespace nf {

class ChallengeBrokenGameResult;
class ChallengeGameResult;

class ChallengeGameController : public GameController, public ActivityHandler {
public:
    nf::Handle<ChallengeBrokenGameResult> challengeBrokenGameResult;
    nf::Handle<ChallengeGameResult> challengeGameResult;

    static void VisitFields(FieldVisitor& v, ChallengeGameController& self);

    void Handle(const IGameActivity& activity) override;
    void Dispose() override;

    void MissNote(int lane, float damage) override;
    void updateScore(int newScore) override;
    TouchJudgement PlayBoxTouchedEffectText(BoxBase& box) override;
    void ShowResult() override;
    Coroutine GoToHomeCor() override;
    void StartLoadNextLevel() override;
    void GoToModeSelect();
    void PushLiveUpdate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Coroutine GoToModeSelectRoutine();
    void LoadAfterInterstitial(const std::string& scene);
};

}  // namespace nf
