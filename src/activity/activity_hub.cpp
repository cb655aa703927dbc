/*
 * Turns reported facts into analytics calls: round starts, completions and failures become
 * progression events, and the other reports become design events whose colon-separated names are
 * put together here. The hub owns one listener of each sort and hands it out by reference; the
 * listeners keep no state, so a report goes straight through to Analytics. Building the hub also
 * installs its game event listener as the default GameEventSink, so code that knows only that sink
 * reports through the same object.
 */
#include "activity/activity_hub.hpp"

#include <string>

#include "platform/analytics.hpp"

namespace nf {

using analytics::Analytics;
using analytics::ProgressionStatus;

namespace {
std::string Cat(std::string_view a, std::string_view b) { return std::string(a).append(b); }

// For op "OnBrokeChallenge", c "n1", t "t2" and tail ":playing" the name is
// "IChallengeEvent:OnBrokeChallenge:n1:t2:playing"; the tail brings its own colon.
void ChallengeEvent(std::string_view op, std::string_view c, std::string_view t, std::string_view tail = "") {
    Analytics::Design(Cat(Cat(Cat(Cat(Cat("IChallengeEvent:", op), ":"), c), ":"), t) + std::string(tail));
}

// The hub exists from static initialisation on, so the store's reports reach its sink.
[[maybe_unused]] const bool kHubReady = (ActivityHub::Instance(), true);
}  // namespace

ActivityHub& ActivityHub::Instance() {
    static ActivityHub hub;
    return hub;
}

// Member initialisers run before this body, so gameEvents_ already exists when it is handed over.
ActivityHub::ActivityHub() { GameEventSink::SetDefault(gameEvents_); }

void AnalyticsActivitySink::OnCollectedAchievement(std::string_view id) {
    Analytics::Design(Cat("ICustomGameEvent:OnCollectedAchievement:", id));
}
void AnalyticsActivitySink::OnStartedGame(std::string_view name) { Analytics::Progression(ProgressionStatus::Start, name); }
void AnalyticsActivitySink::OnCompletedGame(std::string_view name, int score) {
    Analytics::Progression(ProgressionStatus::Complete, name, score);
}
void AnalyticsActivitySink::OnFailedGame(std::string_view name, int score) {
    Analytics::Progression(ProgressionStatus::Fail, name, score);
}

void AnalyticsEventLogger::OnBannerClicked(std::string_view adsId) { Analytics::Design(Cat("BannerAds:Click-", adsId)); }

void ChallengeAnalyticsLogger::OnStartedChallenge(std::string_view c, std::string_view t) {
    ChallengeEvent("OnStartedChallenge", c, t);
}
void ChallengeAnalyticsLogger::OnChallengeCollected(std::string_view c, std::string_view t) {
    ChallengeEvent("OnChallengeCollected", c, t);
}
void ChallengeAnalyticsLogger::OnWatchAdsToGetOver(std::string_view c, std::string_view t) {
    ChallengeEvent("OnWatchAdsToGetOver", c, t);
}
void ChallengeAnalyticsLogger::OnWatchAdsToPlay(std::string_view c, std::string_view t) {
    ChallengeEvent("OnWatchAdsToPlay", c, t);
}
void ChallengeAnalyticsLogger::OnChallengeFailed(std::string_view c, std::string_view t) {
    ChallengeEvent("OnChallengeFailed", c, t);
}
void ChallengeAnalyticsLogger::OnBrokeChallengePlaying(std::string_view c, std::string_view t) {
    ChallengeEvent("OnBrokeChallenge", c, t, ":playing");
}
void ChallengeAnalyticsLogger::OnBrokeChallengeEndGame(std::string_view c, std::string_view t) {
    ChallengeEvent("OnBrokeChallenge", c, t, ":endGame");
}

}  // namespace nf
