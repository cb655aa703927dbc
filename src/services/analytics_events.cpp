/*
 * Builds the text of the analytics identifiers and hands them to the analytics platform. The
 * builders are pure: they return a new string and send nothing, so a caller pairs one with Send or
 * SendCounted, which choose between no number and the number 1. The listener classes do that
 * pairing themselves, turning each notification into one design event. AdShown bypasses the
 * strings and reports an advert through its own platform call.
 */
#include "services/analytics_events.hpp"

namespace nf {

namespace {
// Adds no separator, so callers put the colon in the prefix. The result owns its text, and the
// views need to live only for the call.
std::string Join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}
// The tail has to bring its own colon, and the empty default adds nothing: "OnBrokeChallenge",
// "a", "b", ":playing" give "IChallengeEvent:OnBrokeChallenge:a:b:playing".
std::string Challenge(std::string_view op, std::string_view c, std::string_view t, std::string_view tail = {}) {
    std::string s = "IChallengeEvent:";
    s += op;
    s += ":";
    s += c;
    s += ":";
    s += t;
    s += tail;
    return s;
}
}  // namespace

void AnalyticsEvents::Send(const std::string& id) { analytics::Analytics::Design(id); }
// The 1.0f makes this a different call from Send, so an event should keep to one of the two; the
// header notes which ones carry the number.
void AnalyticsEvents::SendCounted(const std::string& id) { analytics::Analytics::Design(id, 1.0f); }

// An empty id is not rejected here or in the builders below; the identifier then simply ends in
// its colon.
std::string AnalyticsEvents::FreePlayPlaySong(std::string_view id) { return Join("FreePlay:PlaySong:", id); }
std::string AnalyticsEvents::FreePlayWatchAds(std::string_view id) { return Join("FreePlay:WatchAds:", id); }
std::string AnalyticsEvents::ShootingPlaySong(std::string_view id) { return Join("ShootingGameFreePlay:PlaySong:", id); }
// The first segment is spelt differently from the one in ShootingPlaySong and matches the header.
// Altering a letter would start a new identifier on the dashboards.
std::string AnalyticsEvents::ShootingWatchAds(std::string_view id) { return Join("ShottingGameFreePlay:WatchAds:", id); }
std::string AnalyticsEvents::TwoVexlerPlaySong(std::string_view id) { return Join("TwoVexlerFreePlay:PlaySong:", id); }
std::string AnalyticsEvents::TwoVexlerWatchAds(std::string_view id) { return Join("TwoVexlerFreePlay:WatchAds:", id); }
std::string AnalyticsEvents::PadLeapsPlaySong(std::string_view id) { return Join("PadLeapsFreePlay:PlaySong:", id); }
std::string AnalyticsEvents::PadLeapsWatchAds(std::string_view id) { return Join("PadLeapsFreePlay:WatchAds:", id); }
std::string AnalyticsEvents::CharacterTestPlaySong(std::string_view id) {
    return Join("CharacterTestFreePlay:PlaySong:", id);
}
std::string AnalyticsEvents::CharacterTestWatchAds(std::string_view characterId, std::string_view songId) {
    // The inner call closes the character segment before the song is added: "c1" and "s2" give
    // "CharacterTest:WatchAds:c1:s2".
    return Join(Join("CharacterTest:WatchAds:", characterId) + ":", songId);
}
std::string AnalyticsEvents::DataConvertStartGame() { return "DataConvert:start-game"; }
std::string AnalyticsEvents::DataConvertEndLoadData() { return "DataConvert:end-load-data"; }
// The number goes in as plain decimal without padding or range check, so week 3 ends in ":3".
std::string AnalyticsEvents::WeekSelectTryWeek(int week) { return "WeekSelect:TryWeek:" + std::to_string(week); }
std::string AnalyticsEvents::WeekSelectNoteUpTryWeek(int week) {
    return "WeekSelect:NoteUpTryWeek:" + std::to_string(week);
}
std::string AnalyticsEvents::EventPlayWeek(std::string_view eventId, int week) {
    // The week is part of the last segment, not one of its own: event "e" and week 2 give
    // "Event:e:play_week_2".
    return Join("Event:", eventId) + ":play_week_" + std::to_string(week);
}
std::string AnalyticsEvents::EventReceiveRewardWeek(std::string_view eventId, int weekIndex) {
    // The index is written as passed, with no 1 added, so index 0 reads "receive_reward_week_0".
    return Join("Event:", eventId) + ":receive_reward_week_" + std::to_string(weekIndex);
}
std::string AnalyticsEvents::SwapCharacterUnlock(std::string_view id) { return Join("SwapCharacter:Unlock:", id); }
std::string AnalyticsEvents::SelectGameNoteDirectionUnlock(std::string_view id) {
    return Join("SelectGameNoteDirection:Unlock:", id);
}
std::string AnalyticsEvents::BoostItem(std::string_view booster, std::string_view songId) {
    // The booster word is not checked against the names listed in the header; an unknown one would
    // be sent as its own segment.
    return Join(Join("BoostItem:", booster) + ":", songId);
}
// A hyphen, not a colon, precedes the advert, which keeps it inside the click segment: "7" gives
// "BannerAds:Click-7".
std::string AnalyticsEvents::BannerAdsClick(std::string_view advertId) { return Join("BannerAds:Click-", advertId); }
std::string AnalyticsEvents::CollectedAchievement(std::string_view id) {
    return Join("ICustomGameEvent:OnCollectedAchievement:", id);
}
std::string AnalyticsEvents::ChallengeStarted(std::string_view c, std::string_view t) {
    return Challenge("OnStartedChallenge", c, t);
}
std::string AnalyticsEvents::ChallengeCollected(std::string_view c, std::string_view t) {
    return Challenge("OnChallengeCollected", c, t);
}
std::string AnalyticsEvents::ChallengeWatchAdsToGetOver(std::string_view c, std::string_view t) {
    return Challenge("OnWatchAdsToGetOver", c, t);
}
std::string AnalyticsEvents::ChallengeWatchAdsToPlay(std::string_view c, std::string_view t) {
    return Challenge("OnWatchAdsToPlay", c, t);
}
std::string AnalyticsEvents::ChallengeFailed(std::string_view c, std::string_view t) {
    return Challenge("OnChallengeFailed", c, t);
}
std::string AnalyticsEvents::ChallengeBrokePlaying(std::string_view c, std::string_view t) {
    // Shares its operation with ChallengeBrokeEndGame; only the tail tells a break during play
    // from one at the end.
    return Challenge("OnBrokeChallenge", c, t, ":playing");
}
std::string AnalyticsEvents::ChallengeBrokeEndGame(std::string_view c, std::string_view t) {
    return Challenge("OnBrokeChallenge", c, t, ":endGame");
}
// Capitals differ between the show and load events of the same advert ("bannerView" here,
// "BannerView" below), so one text cannot be derived from the other.
std::string AnalyticsEvents::AdsFailedShowBannerView() { return "Ads:FailedShow:bannerView"; }
std::string AnalyticsEvents::AdsFailedToLoadBannerView() { return "Ads:OnAdFailedToLoad:BannerView"; }
std::string AnalyticsEvents::AdsFailedToLoadInterstitial() { return "Ads:OnAdFailedToLoad:Interstitial"; }
std::string AnalyticsEvents::AdsFailedShowInterstitial() { return "Ads:FailedShow:Interstitial"; }
std::string AnalyticsEvents::AdsFailedToLoadRewardedVideo() { return "Ads:OnAdFailedToLoad:rewardBasedVideo"; }
// AdsManager::ShowRewardedAd sends this same text as a literal of its own, so the two must change
// together.
std::string AnalyticsEvents::AdsFailedShowRewardedVideo() { return "Ads:FailedShow:RewardedVideo"; }
std::string AnalyticsEvents::AdsFailedToLoadRewardedInterstitial() {
    return "Ads:OnAdFailedToLoad:rewardedInterstitialAd";
}
std::string AnalyticsEvents::AdsFailedShowRewardedInterstitial() { return "Ads:FailedShow:rewardedInterstitialAd"; }
std::string AnalyticsEvents::AdsShowAdsNotMain() { return "Ads:ShowAds:NotMain"; }
std::string AnalyticsEvents::CharacterUnlock(std::string_view selectId, std::string_view model) {
    // No colon follows selectId, so it runs into the next word: "Boy" and "m1" give
    // "Game:BoyCharacterUnlock:m1".
    return Join(Join("Game:", selectId) + "CharacterUnlock:", model);
}
std::string AnalyticsEvents::CharacterSelect(std::string_view selectId, std::string_view model) {
    return Join(Join("Game:", selectId) + "CharacterSelect:", model);
}
std::string AnalyticsEvents::WeaponUnlock(std::string_view id) { return Join("Game:WeaponUnlock:", id); }
std::string AnalyticsEvents::WeaponSelect(std::string_view id) { return Join("Game:WeaponSelect:", id); }
// Underscores and no colons: a level name, for example "song_index_4", not a segmented event path.
std::string AnalyticsEvents::SongIndexLevel(int songIndex) { return "song_index_" + std::to_string(songIndex); }

void AnalyticsEvents::AdShown(analytics::AdType type, std::string_view network, std::string_view unitId) {
    // The action is fixed to Show; type, network and unit go on unchanged.
    analytics::Analytics::Ad(analytics::AdAction::Show, type, network, unitId);
}

void ChallengeAnalyticsLogger::OnStartedChallenge(std::string_view c, std::string_view t) {
    // The listener keeps no state and filters nothing, so a notification raised twice sends two
    // events. The methods below work alike.
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeStarted(c, t));
}
void ChallengeAnalyticsLogger::OnChallengeCollected(std::string_view c, std::string_view t) {
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeCollected(c, t));
}
void ChallengeAnalyticsLogger::OnWatchAdsToGetOver(std::string_view c, std::string_view t) {
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeWatchAdsToGetOver(c, t));
}
void ChallengeAnalyticsLogger::OnWatchAdsToPlay(std::string_view c, std::string_view t) {
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeWatchAdsToPlay(c, t));
}
void ChallengeAnalyticsLogger::OnChallengeFailed(std::string_view c, std::string_view t) {
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeFailed(c, t));
}
void ChallengeAnalyticsLogger::OnBrokeChallengePlaying(std::string_view c, std::string_view t) {
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeBrokePlaying(c, t));
}
void ChallengeAnalyticsLogger::OnBrokeChallengeEndGame(std::string_view c, std::string_view t) {
    AnalyticsEvents::Send(AnalyticsEvents::ChallengeBrokeEndGame(c, t));
}
void AnalyticsEventLogger::OnBannerClicked(std::string_view advertId) {
    AnalyticsEvents::Send(AnalyticsEvents::BannerAdsClick(advertId));
}

}  // namespace nf
