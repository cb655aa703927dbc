/*
 * Judges the running challenge round and keeps its task label up to date, both fed by the activity
 * bus. Each component registers in Start and is then called through Handle when the center
 * dispatches. The playing challenge and task are read from BaseChallenge at each call, not kept
 * here. A record that breaks the challenge is pushed back to the bus as a ChallengeRoundActivity,
 * while a completed round has its outcome recorded under the activity's id.
 */
#include "activity/challenge_play.hpp"

#include "activity/activity_hub.hpp"
#include "activity/challenge.hpp"
#include "activity/game_activity_center.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"

namespace nf {

NF_HANDLES_ACTIVITY(ChallengeEventHandler, RoundResultEvent, RoundCompletedActivity);
NF_HANDLES_ACTIVITY(ChallengeGameLiveUpdate, RoundResultEvent);

void ChallengeEventHandler::Start() { GameActivityCenter::Instance().Register(*this); }

void ChallengeEventHandler::Handle(const IGameActivity& activity) {
    const ChallengePtr c = BaseChallenge::PlayingChallenge;
    const ChallengeAchievementPtr a = BaseChallenge::PlayingChallengeAchievement;
    if (!c || !a) {
        Debug::LogError("Challenge event without a playing challenge: " + std::string(activity.Kind()));
        return;
    }
    if (const auto* live = dynamic_cast<const RoundResultEvent*>(&activity)) {
        Debug::Log("Handle OnPlayingChallengeSongActivity: " + live->record->ToString());
        if (c->IsBroke(*live->record)) {
            // Pushed from inside a dispatch, so it joins the pending list and is delivered in a
            // later pass, not in this one.
            GameActivityCenter::Instance().PushActivity(std::make_shared<ChallengeRoundActivity>(c, live->record));
            ActivityHub::Instance().ChallengeEvents().OnBrokeChallengePlaying(c->id, a->id);
        }
        return;
    }
    if (dynamic_cast<const RoundCompletedActivity*>(&activity)) {
        const bool won = c->Match(&activity);
        BaseChallenge::RecordOutcome(activity.GetActivityId(), won);
        if (!won) ActivityHub::Instance().ChallengeEvents().OnBrokeChallengeEndGame(c->id, a->id);
    }
}

void ChallengeGameLiveUpdate::Start() {
    GameActivityCenter::Instance().Register(*this);
    // An empty record gives the label its text before the first live update arrives.
    Show(RoundLiveUpdateActivity::CreateEmpty()->Record());
}

void ChallengeGameLiveUpdate::Show(const RoundResultRecord& record) {
    const ChallengeAchievementPtr& task = BaseChallenge::PlayingChallengeAchievement;
    if (!task) return;
    if (Text* label = txtChallengeGameInformation.get()) label->SetText(task->LiveUpdate(record));
}

void ChallengeGameLiveUpdate::Handle(const IGameActivity& activity) {
    if (const auto* live = dynamic_cast<const RoundResultEvent*>(&activity)) Show(*live->record);
}

}  // namespace nf
