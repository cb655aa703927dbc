// The advert manager's start-up, its loads on both networks and the bottom banner.
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_events.hpp"

namespace nf {

// ---------------------------------------------------------------------------------------
// Start-up

void AdsManager::Init(int /*ignored*/) {
    // OnSdkInitialized goes through Post rather than running directly inside the SDK's own
    // callback.
    sdk().Initialize(Guarded([this] { Post([this] { OnSdkInitialized(); }); }));
    sdk().SetAppVolume(kSdkAppVolume);
    // The second network starts without waiting for the first; its loads begin from the listener's
    // initialized event.
    fallback().Initialize(adsData.FALLBACK_ADS_ID, GameConstants::isTestBuild, FallbackListener());
}

void AdsManager::OnSdkInitialized() {
    // Read once the SDK is ready, because the choice of loads depends on it: with adverts removed
    // only the rewarded video, which the player asks for, is still loaded.
    isAdsRemoved = GameStatic::isRemoveAds();
    if (isAdsRemoved) {
        RequestRewarded();
        return;
    }
    // False skips the play-scene test. With no banner held yet this call records the wish to show
    // one and starts its load; the loaded event then brings it up.
    showBannerView(false);
    requestPrimaryAds();
}

void AdsManager::requestPrimaryAds() {
    if (isAdsRemoved) return;
    RequestInterstitial();
    RequestRewarded();
    RequestRewardedInterstitial();
}

void AdsManager::RemoveAdsSuccess() {
    // The flag stops later banner and primary requests. A banner already held is only hidden, and
    // its id stays in bannerView.
    isAdsRemoved = true;
    if (bannerView) sdk().Hide(bannerView);
}

// ---------------------------------------------------------------------------------------
// Main network loads

void AdsManager::RequestInterstitial() {
    ads::AdEvents ev;
    // The handlers are built before Load has returned an id, so they share this cell, which is
    // filled straight after the call.
    auto self = std::make_shared<ads::AdId>(0);
    // Closing also pays a stand-in reward: its success waits in the close slot.
    ev.closed = Guarded([this] { Post([this] { OnFullScreenAdClosed(); }); });
    ev.failedToPresent = Guarded([this](const ads::AdError& e) {
        Debug::LogWarning("Ads: the interstitial failed to present: " + e.message);
        // An interstitial can be standing in for a rewarded advert. Its failure must not take the
        // closing path, which would pay the reward for an advert nobody saw.
        if (active_ && active_->kind == ShowKind::SubstituteReward) OnSubstituteFailed();
        else OnFullScreenAdClosed();
    });
    ev.failedToLoad = Guarded([this, self](const ads::AdError& e) {
        Debug::Log("Fail to load Interstitial ads " + e.message);
        sdk().Destroy(*self);
        // Clear the member only if it still names this advert: were 6 already stored when advert 5
        // fails, 6 has to stay.
        if (interstitialAd == *self) interstitialAd = 0;
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedToLoadInterstitial());
    });
    interstitialAd = sdk().Load(ads::AdFormat::Interstitial, adsData.ads_full_video_id, std::move(ev));
    *self = interstitialAd;
}

void AdsManager::RequestRewarded() {
    ads::AdEvents ev;
    auto self = std::make_shared<ads::AdId>(0);
    ev.failedToLoad = Guarded([this, self](const ads::AdError& e) {
        Debug::Log("Fail to load rewardBasedVideo ads " + e.message);
        sdk().Destroy(*self);
        if (rewardedAd == *self) rewardedAd = 0;
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedToLoadRewardedVideo());
    });
    ev.rewardEarned = Guarded([this](const ads::AdReward&) {
        // Set before Reward() runs; the closed handler reads it to tell a watched advert from a
        // skipped one.
        isRewardEarned = true;
        Reward();
    });
    ev.failedToPresent = Guarded([this](const ads::AdError& e) {
        Debug::LogWarning("Ads: the rewarded advert failed to present: " + e.message);
        RewardError();
        // The advert that failed is not offered again; a fresh one is requested once the waiting
        // caller has been told.
        RequestRewarded();
    });
    ev.closed = Guarded([this] {
        if (active_ && active_->kind == ShowKind::Rewarded) active_.reset();
        RequestRewarded();
        Debug::Log("Done reward video. Try load again");
        // The flag is tested inside the posted work, not at the moment of closing, so a reward
        // event that arrives just after the close but before that work runs still prevents the
        // skip.
        Post([this] {
            if (!isRewardEarned) RewardSkip();
        });
    });
    rewardedAd = sdk().Load(ads::AdFormat::Rewarded, adsData.ads_reward_video_id, std::move(ev));
    *self = rewardedAd;
}

void AdsManager::RequestRewardedInterstitial() {
    ads::AdEvents ev;
    auto self = std::make_shared<ads::AdId>(0);
    ev.loaded = Guarded([this, self] {
        Debug::Log("Rewarded interstitial ad loaded");
        // Unlike the other two formats, the member is set only when the load succeeds, so a
        // non-zero id means an advert is ready. That is why the failure handler below has no
        // member to clear.
        rewardedInterstitialAd = *self;
    });
    ev.failedToLoad = Guarded([this, self](const ads::AdError& e) {
        Debug::Log("Fail to load rewardedInterstitialAd ads " + e.message);
        sdk().Destroy(*self);
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedToLoadRewardedInterstitial());
    });
    ev.failedToPresent = Guarded([this](const ads::AdError&) {
        rewardedInterstitialAd = 0;
        RewardError();
        Debug::Log("Rewarded interstitial ad has failed to present.");
    });
    ev.presented = Guarded([this] {
        // An advert serves one showing, so the id is dropped as soon as it is on screen; the
        // closed handler requests the next.
        rewardedInterstitialAd = 0;
        Debug::Log("Rewarded interstitial ad has presented.");
    });
    ev.rewardEarned = Guarded([this](const ads::AdReward&) {
        isRewardEarned = true;
        Reward();
    });
    ev.closed = Guarded([this] {
        if (active_ && active_->kind == ShowKind::RewardedInterstitial) active_.reset();
        Debug::Log("Rewarded interstitial ad has dismissed presentation.");
        RequestRewardedInterstitial();
        Debug::Log("Done reward video. Try load again");
        if (!isRewardEarned) Post([this] { RewardSkip(); });
    });
    ev.paid = Guarded([](const ads::AdValue&) { Debug::Log("Rewarded interstitial ad has received a paid event."); });
    *self = sdk().Load(ads::AdFormat::RewardedInterstitial, adsData.ads_reward_full_id, std::move(ev));
}

// ---------------------------------------------------------------------------------------
// Second network

ads::FallbackListener AdsManager::FallbackListener() {
    ads::FallbackListener l;
    l.initialized = Guarded([this] {
        Debug::Log("OnInitializationComplete");
        // With adverts removed neither placement is loaded here, the reward one included.
        if (isAdsRemoved) return;
        fallback().Load(adsData.fallback_full_video_id);
        fallback().Load(adsData.fallback_full_reward_id);
    });
    l.initializationFailed = Guarded([](const std::string& message) {
        Debug::Log("OnInitializationFailed :: message :: " + message);
    });
    l.loaded = Guarded([this](const std::string& p) { OnFallbackLoaded(p, true, {}); });
    l.failedToLoad = Guarded([this](const std::string& p, const std::string& m) { OnFallbackLoaded(p, false, m); });
    l.showStarted = Guarded([this](const std::string& p) { OnFallbackShowStarted(p); });
    l.showCompleted = Guarded([this](const std::string& p, ads::ShowCompletion c) { OnFallbackCompleted(p, c); });
    l.showFailed = Guarded([this](const std::string& p, const std::string& m) { OnFallbackShowFailed(p, m); });
    return l;
}

// Serves both outcomes: ok becomes the ready flag of the matching placement, so a failed load also
// withdraws readiness. No new load is started from here.
void AdsManager::OnFallbackLoaded(const std::string& placement, bool ok, const std::string& message) {
    if (ok) Debug::Log("Ads: placement loaded " + placement);
    else Debug::Log("Ads: placement " + placement + " failed to load: " + message);
    if (placement == adsData.fallback_full_video_id) isFallbackVideoReady = ok;
    if (placement == adsData.fallback_full_reward_id) isFallbackRewardReady = ok;
}

void AdsManager::OnFallbackShowStarted(const std::string& placement) {
    // Showing uses up the loaded advert. The flag goes down first and the next load starts while
    // this one is still playing; OnFallbackLoaded raises the flag again.
    if (placement == adsData.fallback_full_video_id) isFallbackVideoReady = false;
    if (placement == adsData.fallback_full_reward_id) isFallbackRewardReady = false;
    fallback().Load(placement);
}

void AdsManager::OnFallbackCompleted(const std::string& placement, ads::ShowCompletion completion) {
    if (placement == adsData.fallback_full_reward_id) {
        switch (completion) {
            case ads::ShowCompletion::Skipped:
                Debug::Log("The ad was skipped before reaching the end.");
                RewardSkip();
                break;
            case ads::ShowCompletion::Completed:
                Debug::Log("The ad was successfully shown.");
                // The show is closed off before Reward() runs, and only if it is a rewarded one; a
                // show of another kind keeps its record.
                if (active_ && active_->kind == ShowKind::Rewarded) active_.reset();
                Reward();
                break;
            case ads::ShowCompletion::Unknown:
                RewardError();
                break;
        }
        return;
    }
    // For the video placement the completion value is not consulted: skipped or finished, the
    // advert counts as closed.
    if (placement == adsData.fallback_full_video_id) OnFullScreenAdClosed();
}

void AdsManager::OnFallbackShowFailed(const std::string& placement, const std::string& message) {
    Debug::Log("Ads: placement " + placement + " failed to show: " + message);
    if (placement == adsData.fallback_full_reward_id) {
        RewardError();
        isFallbackRewardReady = false;
    } else if (placement == adsData.fallback_full_video_id) {
        // The substitute has failed only if it was running on this network, hence the onFallback
        // test; otherwise the video failure is treated as a close so that the flow can continue.
        if (active_ && active_->kind == ShowKind::SubstituteReward && active_->onFallback) OnSubstituteFailed();
        else OnFullScreenAdClosed();
        isFallbackVideoReady = false;
    }
    fallback().Load(placement);
}

// ---------------------------------------------------------------------------------------
// Bottom banner

void AdsManager::RequestBanner() {
    // The id is held from the request on, so a second call while a banner is still loading does
    // nothing.
    if (isAdsRemoved || bannerView) return;
    ads::AdEvents ev;
    auto self = std::make_shared<ads::AdId>(0);
    ev.loaded = Guarded([this] {
        if (!bannerView) return;
        // The wish may have changed during the load, so the latest isShowBanner decides. Passing
        // true applies the play-scene rule at this moment too.
        if (isShowBanner) showBannerView(true);
        else hideBannerView(false);
    });
    ev.failedToLoad = Guarded([this, self](const ads::AdError& e) {
        Debug::Log("Fail to load banner " + e.message);
        sdk().Destroy(*self);
        // With the id back at 0, the next showBannerView finds no banner and requests one.
        if (bannerView == *self) bannerView = 0;
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedToLoadBannerView());
    });
    bannerView = sdk().Load(ads::AdFormat::Banner, adsData.ads_banner_id, std::move(ev));
    *self = bannerView;
}

void AdsManager::showBannerView(bool checkPlayScene) {
    if (checkPlayScene && LevelController::ins() &&
        SceneManager::activeSceneName() == LevelController::GetSceneGameName()) {
        // In the play scene a banner needs both ISBINGAME of at least 1 and enough songs played:
        // were NUMLVSBING 3, a count of 2 is refused and 3 passes. The refusal leaves isShowBanner
        // and the current banner untouched.
        if (GameConstants::ISBINGAME < 1 || PlayerProfilePrefs::GetSongPlayCount() < GameConstants::NUMLVSBING) {
            Debug::Log(kSkipBannerInGameLog);
            return;
        }
    }
    Debug::Log("showBannerView");
    isShowBanner = true;
    if (bannerView) {
        sdk().Show(bannerView);
        const ads::BannerSize size = sdk().GetBannerSize(bannerView);
        Debug::Log("Banner size " + std::to_string(size.width) + "x" + std::to_string(size.height));
        // Height over width, so a 320x50 banner gives 0.15625. A zero width would divide by zero
        // and leaves the previous ratio in place.
        if (size.width > 0) BannerArea::heightDevideWidth = static_cast<float>(size.height) / static_cast<float>(size.width);
    } else {
        // Asking for a banner that is not there counts as a failed show, even though the request
        // made next may bring it up later.
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedShowBannerView());
        RequestBanner();
    }
}

void AdsManager::hideBannerView(bool force) {
    if (!force) {
        // An unforced hide goes through only while ISBINGAME is 0 or less and the play count is
        // below NUMLVSBING. An early return keeps the wish to show as well as the banner.
        if (GameConstants::ISBINGAME > 0) return;
        if (PlayerProfilePrefs::GetSongPlayCount() >= GameConstants::NUMLVSBING) return;
    }
    Debug::Log("Hide banner view");
    if (bannerView) {
        sdk().Hide(bannerView);
        BannerArea::heightDevideWidth = 0.0f;
    }
    // Cleared even when no banner is held, so one that is still loading does not take the show
    // branch on arrival.
    isShowBanner = false;
}

}  // namespace nf
