#pragma once
// The one place the game finds its analytics listeners: play and achievement events, clicks
// on promotion banners and challenge events. Callers report a fact; the listeners turn it
// into an analytics event at once (nothing is queued).
//
//   ActivityHub::Instance().GameEvents().OnStartedGame("song_index_" + std::to_string(i));
//   ActivityHub::Instance().ChallengeEvents().OnBrokeChallengePlaying(c, t);
#include <memory>
#include <string_view>

#include "foundation/game_event_sink.hpp"

namespace nf {

class ICustomGameEvent : public IGameEventSink {
public:
    virtual void OnStartedGame(std::string_view levelName) = 0;
    virtual void OnCompletedGame(std::string_view levelName, int score) = 0;
    virtual void OnFailedGame(std::string_view levelName, int score) = 0;
};

class IBannerClickEvent {
public:
    virtual ~IBannerClickEvent() = default;
    virtual void OnBannerClicked(std::string_view adsId) = 0;
};

// Each operation takes the challenge id and the task id.
class IChallengeEvent {
public:
    virtual ~IChallengeEvent() = default;
    virtual void OnStartedChallenge(std::string_view c, std::string_view t) = 0;
    virtual void OnChallengeCollected(std::string_view c, std::string_view t) = 0;
    virtual void OnWatchAdsToGetOver(std::string_view c, std::string_view t) = 0;
    virtual void OnWatchAdsToPlay(std::string_view c, std::string_view t) = 0;
    virtual void OnChallengeFailed(std::string_view c, std::string_view t) = 0;
    virtual void OnBrokeChallengePlaying(std::string_view c, std::string_view t) = 0;
    virtual void OnBrokeChallengeEndGame(std::string_view c, std::string_view t) = 0;
};

// Design event "ICustomGameEvent:OnCollectedAchievement:" + id; progression events start,
// complete and fail with the level name (and score).
class AnalyticsActivitySink final : public ICustomGameEvent {
public:
    void OnCollectedAchievement(std::string_view achievementId) override;
    void OnStartedGame(std::string_view levelName) override;
    void OnCompletedGame(std::string_view levelName, int score) override;
    void OnFailedGame(std::string_view levelName, int score) override;
};

// "BannerAds:Click-" + advert id.
class AnalyticsEventLogger final : public IBannerClickEvent {
public:
    void OnBannerClicked(std::string_view adsId) override;
};

// "IChallengeEvent:<operation>:" + c + ":" + t; the two broken reports are
// "IChallengeEvent:OnBrokeChallenge:" + c + ":" + t + ":playing" / ":endGame".
class ChallengeAnalyticsLogger final : public IChallengeEvent {
public:
    void OnStartedChallenge(std::string_view c, std::string_view t) override;
    void OnChallengeCollected(std::string_view c, std::string_view t) override;
    void OnWatchAdsToGetOver(std::string_view c, std::string_view t) override;
    void OnWatchAdsToPlay(std::string_view c, std::string_view t) override;
    void OnChallengeFailed(std::string_view c, std::string_view t) override;
    void OnBrokeChallengePlaying(std::string_view c, std::string_view t) override;
    void OnBrokeChallengeEndGame(std::string_view c, std::string_view t) override;
};

class ActivityHub {
public:
    static ActivityHub& Instance();

    ICustomGameEvent& GameEvents() { return *gameEvents_; }
    IBannerClickEvent& BannerEvents() { return *bannerEvents_; }
    IChallengeEvent& ChallengeEvents() { return *challengeEvents_; }

private:
    ActivityHub();
    std::shared_ptr<AnalyticsActivitySink> gameEvents_ = std::make_shared<AnalyticsActivitySink>();
    std::shared_ptr<AnalyticsEventLogger> bannerEvents_ = std::make_shared<AnalyticsEventLogger>();
    std::shared_ptr<ChallengeAnalyticsLogger> challengeEvents_ = std::make_shared<ChallengeAnalyticsLogger>();
};

}  // namespace nf
