/*
 * Shows how a challenge round ended and carries out the player's next choice, a replay or a skip
 * by advert. Each Show stores the node and task, stops if either is null, fills labels and buttons
 * and activates its object last. The button handlers work later on that stored pair. Skip and
 * replay are free functions that take handles and look them up again when needed, since adverts
 * and waits outlast the click.
 */
#include "modes/challenge/challenge_results.hpp"

#include "activity/activity_hub.hpp"
#include "engine/core/log.hpp"
#include "foundation/game_static.hpp"
#include "foundation/shell_port.hpp"
#include "gameplay/game_controller.hpp"
#include "services/ads_manager.hpp"

namespace nf {

namespace {
constexpr float kReplayWaitSeconds = 1.0f;

// A handle that yields no object is passed over, so a scene can do without any of these buttons;
// SetLabel treats texts alike.
void SetActive(const nf::Handle<SceneObject>& h, bool on) {
    if (SceneObject* o = h.get()) o->SetActive(on);
}
void SetLabel(const nf::Handle<Text>& h, std::string text) {
    if (Text* t = h.get()) t->SetText(std::move(text));
}
// The screen's own handle wins, then the controller known to GameStatic. The result can be null,
// so callers must check it.
GameController* RoundOrScene(const nf::Handle<GameController>& own) {
    if (GameController* gc = own.get()) return gc;
    GameStatic* gs = GameStatic::ins();
    return gs ? gs->gameController.get() : nullptr;
}
}  // namespace

void SkipChallengeByAdvert(const ChallengePtr& node, const ChallengeAchievementPtr& task,
                           nf::Handle<ChallengeController> roadMap) {
    if (!node || !task) return;
    // The success callback holds its own copies of node and task, so a later Show that replaces
    // the screen's pair does not change what gets marked.
    AdsManager::ins().ShowRewardedAd(
        [node, task, roadMap] {
            // Marked before the map is shown and the event is raised, so both already find the
            // task done.
            task->MarkGetOverByAds(node->id);
            if (ChallengeController* map = roadMap.get()) map->Show();
            ActivityHub::Instance().ChallengeEvents().OnWatchAdsToGetOver(node->id, task->id);
        },
        [] {
            Debug::Log("No ads avaiable now");
            ShellPort::ShowToast("No ads! Please try again later!");
        },
        nullptr, true);
}

Coroutine ChallengeReplayRoutine(nf::Handle<GameController> round) {
    // The round is looked up once before the wait and again after it, because a raw pointer kept
    // across the suspension could dangle.
    if (GameController* gc = RoundOrScene(round)) gc->StartLoadNextLevel();
    co_yield WaitForSeconds{kReplayWaitSeconds};
    if (GameController* gc = RoundOrScene(round)) gc->ReplayLevel();
}

// --- the result screen -------------------------------------------------------------------
void ChallengeGameResult::VisitFields(FieldVisitor& v, ChallengeGameResult& self) {
    JMBGameResult::VisitFields(v, self);
    v.field("txtGameResult", self.txtGameResult);
    v.field("challengeController", self.challengeController);
}

void ChallengeGameResult::Show(ChallengePtr n, ChallengeAchievementPtr t, const RoundCompletedActivity& activity) {
    node = std::move(n);
    task = std::move(t);
    if (!node || !task) return;
    // A recorded verdict, true or false, is used as it is. Only an empty optional leads to Match,
    // whose answer is then recorded under this activity's id: a recorded false gives LOSE without
    // calling Match.
    const std::optional<bool> judged = BaseChallenge::OutcomeOf(activity.GetActivityId());
    won = judged ? *judged : task->Match(&activity);
    if (!judged) BaseChallenge::RecordOutcome(activity.GetActivityId(), won);
    SetLabel(txtGameResult, won ? kWin : kLose);
    // The cast relies on a completed round carrying a RoundFinishedActivity as its payload.
    const std::shared_ptr<ActivityPayload> payload = activity.GetPayload();
    SetLabel(txtResult, task->EndUpdate(static_cast<const RoundFinishedActivity&>(*payload)));
    SetActive(btnHome, true);
    // Next and replay exclude each other, but the skip button follows the node's state, not this
    // verdict: a lost round whose task was done earlier offers replay and no skip.
    SetActive(btnNext, won);
    SetActive(btnReplay, !won);
    SetActive(btnUnlockAndNext, !task->IsGetOver(node->id));
    gameObject()->SetActive(true);
}

// Show has already filled the texts, so the routine only gives up one step and ends.
Coroutine ChallengeGameResult::UpdateInfo() { co_yield nullptr; }

void ChallengeGameResult::OnClickBtnReplay() { StartCoroutine(ChallengeReplayRoutine(gameController)); }

void ChallengeGameResult::OnClickBtnUnlockAndNext() {
    Debug::Log("GET OVER GAME RESULT!!!");
    SkipChallengeByAdvert(node, task, challengeController);
}

// Repeats the success steps of SkipChallengeByAdvert without requesting an advert; a change to one
// belongs in the other too.
void ChallengeGameResult::GetOverByAds() {
    if (!node || !task) return;
    task->MarkGetOverByAds(node->id);
    if (ChallengeController* map = challengeController.get()) map->Show();
    ActivityHub::Instance().ChallengeEvents().OnWatchAdsToGetOver(node->id, task->id);
}

// --- the broken panel --------------------------------------------------------------------
void ChallengeBrokenGameResult::VisitFields(FieldVisitor& v, ChallengeBrokenGameResult& self) {
    v.field("txtContent", self.txtContent);
    v.field("btnUnlockWithAds", self.btnUnlockWithAds);
    v.field("challengeController", self.challengeController);
    v.field("gameController", self.gameController);
}

void ChallengeBrokenGameResult::Show(ChallengePtr n, ChallengeAchievementPtr t, const ChallengeRoundPayload& payload) {
    node = std::move(n);
    task = std::move(t);
    if (!node || !task) return;
    // The round is unfinished here, so the text comes from LiveUpdate and the running record, not
    // from EndUpdate.
    SetLabel(txtContent, task->LiveUpdate(payload.Record()));
    SetActive(btnUnlockWithAds, !task->IsGetOver(node->id));
    gameObject()->SetActive(true);
}

// A click before any Show passes null pointers, which SkipChallengeByAdvert answers by doing
// nothing.
void ChallengeBrokenGameResult::OnUnlockByAdsButtonClicked() { SkipChallengeByAdvert(node, task, challengeController); }

void ChallengeBrokenGameResult::OnClickBtnReplay() { StartCoroutine(ChallengeReplayRoutine(gameController)); }

}  // namespace nf
