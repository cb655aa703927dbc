#pragma once
// Every analytics event the game sends, built in one place: the operator's dashboards are
// keyed by these identifiers, so their text, segment order and values are fixed here and
// spelt nowhere else. Values are inserted as they are (no escaping, no shortening).
//
//   AnalyticsEvents::Send(AnalyticsEvents::FreePlayPlaySong(song.id));
//   AnalyticsEvents::SendCounted(AnalyticsEvents::AdsShowAdsNotMain());   // value 1
//
// The two listeners of typed notifications: ChallengeAnalyticsLogger (challenge events) and
// AnalyticsEventLogger (banner clicks).
#include <string>
#include <string_view>

#include "platform/analytics.hpp"

namespace nf {

struct AnalyticsEvents {
    // Sends a design event without a number / with the number 1.
    static void Send(const std::string& id);
    static void SendCounted(const std::string& id);

    // Songs, by mode.
    static std::string FreePlayPlaySong(std::string_view songId);
    static std::string FreePlayWatchAds(std::string_view songId);
    static std::string ShootingPlaySong(std::string_view songId);     // "ShootingGameFreePlay:PlaySong:"
    static std::string ShootingWatchAds(std::string_view songId);     // "ShottingGameFreePlay:WatchAds:"
    static std::string TwoVexlerPlaySong(std::string_view songId);
    static std::string TwoVexlerWatchAds(std::string_view songId);
    static std::string PadLeapsPlaySong(std::string_view songId);
    static std::string PadLeapsWatchAds(std::string_view songId);
    static std::string CharacterTestPlaySong(std::string_view songId);
    static std::string CharacterTestWatchAds(std::string_view characterId, std::string_view songId);
    // The player's own audio.
    static std::string DataConvertStartGame();
    static std::string DataConvertEndLoadData();
    // Weeks and events.
    static std::string WeekSelectTryWeek(int week);
    static std::string WeekSelectNoteUpTryWeek(int week);
    static std::string EventPlayWeek(std::string_view eventId, int week);
    static std::string EventReceiveRewardWeek(std::string_view eventId, int weekIndex);
    // Unlocks inside a song's screens.
    static std::string SwapCharacterUnlock(std::string_view songId);
    static std::string SelectGameNoteDirectionUnlock(std::string_view songId);
    // booster: "Health", "SpeedDown", "SpeedUp", "GhostTap" or "LuckyStar".
    static std::string BoostItem(std::string_view booster, std::string_view songId);
    static std::string BannerAdsClick(std::string_view advertId);
    static std::string CollectedAchievement(std::string_view achievementId);
    // Challenges.
    static std::string ChallengeStarted(std::string_view c, std::string_view t);
    static std::string ChallengeCollected(std::string_view c, std::string_view t);
    static std::string ChallengeWatchAdsToGetOver(std::string_view c, std::string_view t);
    static std::string ChallengeWatchAdsToPlay(std::string_view c, std::string_view t);
    static std::string ChallengeFailed(std::string_view c, std::string_view t);
    static std::string ChallengeBrokePlaying(std::string_view c, std::string_view t);
    static std::string ChallengeBrokeEndGame(std::string_view c, std::string_view t);
    // Adverts.
    static std::string AdsFailedShowBannerView();
    static std::string AdsFailedToLoadBannerView();
    static std::string AdsFailedToLoadInterstitial();
    static std::string AdsFailedShowInterstitial();
    static std::string AdsFailedToLoadRewardedVideo();
    static std::string AdsFailedShowRewardedVideo();
    static std::string AdsFailedToLoadRewardedInterstitial();
    static std::string AdsFailedShowRewardedInterstitial();
    static std::string AdsShowAdsNotMain();   // sent with the number 1
    // With the number 1: character and weapon selectors.
    static std::string CharacterUnlock(std::string_view selectId, std::string_view characterModel);
    static std::string CharacterSelect(std::string_view selectId, std::string_view characterModel);
    static std::string WeaponUnlock(std::string_view weaponId);
    static std::string WeaponSelect(std::string_view weaponId);
    // Progression of the character-test simulator: "song_index_" + index.
    static std::string SongIndexLevel(int songIndex);

    // Advert shows (action Show).
    static void AdShown(analytics::AdType type, std::string_view network, std::string_view unitId);
};

// The challenge listener: each operation sends one design event.
class ChallengeAnalyticsLogger {
public:
    void OnStartedChallenge(std::string_view c, std::string_view t);
    void OnChallengeCollected(std::string_view c, std::string_view t);
    void OnWatchAdsToGetOver(std::string_view c, std::string_view t);
    void OnWatchAdsToPlay(std::string_view c, std::string_view t);
    void OnChallengeFailed(std::string_view c, std::string_view t);
    void OnBrokeChallengePlaying(std::string_view c, std::string_view t);
    void OnBrokeChallengeEndGame(std::string_view c, std::string_view t);
};

// The banner-click listener.
class AnalyticsEventLogger {
public:
    void OnBannerClicked(std::string_view advertId);
};

}  // namespace nf
