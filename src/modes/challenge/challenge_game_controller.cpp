/*
 * Runs the ordinary round and connects it to the activity center in both directions. The
 * overridden scoring methods let the base act first and then push the running record out; verdicts
 * come back through Handle, which opens the scene's panel or result screen. Registration lasts
 * from Start to Dispose, and both ends work on the challenge and achievement held in
 * BaseChallenge. The ways out wait a moment and ask for an interstitial before the scene changes.
 */
#include "modes/challenge/challenge_game_controller.hpp"

#include "activity/activity_scenes.hpp"
#include "activity/challenge.hpp"
#include "activity/game_activity_center.hpp"
#include "engine/core/log.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/shell_port.hpp"
#include "modes/challenge/challenge_results.hpp"
#include "music/audio_manager.hpp"
#include "services/ads_manager.hpp"

namespace nf {

// The same two types that Handle tells apart by dynamic_cast; keep this list and its branches in
// step.
NF_HANDLES_ACTIVITY(ChallengeGameController, ChallengeRoundActivity, RoundCompletedActivity);

namespace {
constexpr float kLeaveDelaySeconds = 1.0f;
}

void ChallengeGameController::VisitFields(FieldVisitor& v, ChallengeGameController& self) {
    GameController::VisitFields(v, self);
    v.field("challengeBrokenGameResult", self.challengeBrokenGameResult);
    v.field("challengeGameResult", self.challengeGameResult);
}

void ChallengeGameController::Start() {
    // Returning before the base Start also skips Register, yet OnDestroy still runs Dispose, so
    // Unregister is then called for a controller that never registered.
    if (!BaseChallenge::PlayingChallenge || !BaseChallenge::PlayingChallengeAchievement) {
        Debug::LogError("GameChallenge has no playing challenge; back to the road map");
        ActivityScenes::LoadScene(ActivityScenes::SCENE_CHALLENGE);
        return;
    }
    GameController::Start();
    GameActivityCenter::Instance().Register(*this);
}

void ChallengeGameController::OnDestroy() {
    // Unregistered before the base teardown, so that no activity is handled by a round already
    // half taken down.
    Dispose();
    GameController::OnDestroy();
}

void ChallengeGameController::Dispose() { GameActivityCenter::Instance().Unregister(*this); }

void ChallengeGameController::PushLiveUpdate() {
    // The event is built from whatever GetRoundResultRecord returns, so the record has to be
    // filled first or listeners would get the state of an earlier push.
    FillRoundResultRecord();
    GameActivityCenter::Instance().PushActivity(std::make_shared<RoundResultEvent>(GetRoundResultRecord()));
}

void ChallengeGameController::MissNote(int lane, float damage) {
    // The base goes first so that the pushed record already includes this miss; the two overrides
    // below keep the same order.
    GameController::MissNote(lane, damage);
    PushLiveUpdate();
}

void ChallengeGameController::updateScore(int newScore) {
    GameController::updateScore(newScore);
    PushLiveUpdate();
}

TouchJudgement ChallengeGameController::PlayBoxTouchedEffectText(BoxBase& box) {
    const TouchJudgement j = GameController::PlayBoxTouchedEffectText(box);
    PushLiveUpdate();
    return j;
}

// The base version is not called. The screen opens later, from the RoundCompletedActivity branch
// of Handle.
void ChallengeGameController::ShowResult() { CompleteRoundRecord(); }

void ChallengeGameController::Handle(const IGameActivity& activity) {
    const ChallengePtr& c = BaseChallenge::PlayingChallenge;
    const ChallengeAchievementPtr& a = BaseChallenge::PlayingChallengeAchievement;
    if (!c || !a) return;
    if (const auto* broke = dynamic_cast<const ChallengeRoundActivity*>(&activity)) {
        // PAUSE passes too, so a task found broken while the round is paused still gets its panel.
        if (gameState != GameState::PLAYING && gameState != GameState::PAUSE) {
            // The song has ended (or the round is over): its result screen decides.
            Debug::Log("Broke Challenge after the round's end; nothing to pause");
            return;
        }
        Debug::Log("Broke Challenge!!!");
        PauseGame();
        // The local pointer keeps the payload alive while the panel reads it. The static_cast has
        // no run-time check: it relies on this activity carrying a ChallengeRoundPayload.
        const std::shared_ptr<ActivityPayload> payload = broke->GetPayload();
        if (ChallengeBrokenGameResult* panel = challengeBrokenGameResult.get())
            panel->Show(c, a, static_cast<const ChallengeRoundPayload&>(*payload));
        return;
    }
    if (const auto* done = dynamic_cast<const RoundCompletedActivity*>(&activity))
        if (ChallengeGameResult* screen = challengeGameResult.get()) screen->Show(c, a, *done);
}

void ChallengeGameController::LoadAfterInterstitial(const std::string& scene) {
    // The first callback loads only when shown is false; when it is true the load is left to the
    // second one. Both capture the name by value, because they may run after the argument is gone.
    AdsManager::ins().ShowAdsAndLoading(
        true,
        [scene](bool shown) {
            if (!shown) ActivityScenes::LoadScene(scene);
        },
        [scene] { ActivityScenes::LoadScene(scene); });
}

Coroutine ChallengeGameController::GoToHomeCor() {
    co_yield WaitForSeconds{kLeaveDelaySeconds};
    LoadAfterInterstitial(ActivityScenes::SCENE_CHALLENGE);
}

void ChallengeGameController::GoToModeSelect() {
    // Music, loading screen and banner are handled at once; only the scene change waits in the
    // routine.
    if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
    ShellPort::StartLoading(0.0f);
    AdsManager::ins().showBannerView(false);
    StartCoroutine(GoToModeSelectRoutine());
}

Coroutine ChallengeGameController::GoToModeSelectRoutine() {
    co_yield WaitForSeconds{kLeaveDelaySeconds};
    LevelController* lc = LevelController::ins();
    // Read after the wait, so the id held at that moment decides. No level controller counts as an
    // empty id.
    const std::string eventId = lc ? lc->eventId : "";
    // A stale event id falls back to the mode select (ActivityScenes checks the name).
    LoadAfterInterstitial(eventId.empty() ? ActivityScenes::SCENE_MODE_SELECT : eventId);
}

void ChallengeGameController::StartLoadNextLevel() {
    // One background load per controller: a second call keeps the load already under way.
    if (nextSceneLoad) return;
    nextSceneLoad = SceneManager::LoadSceneAsync(ActivityScenes::SCENE_GAME_CHALLENGE);
    if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

}  // namespace nf
