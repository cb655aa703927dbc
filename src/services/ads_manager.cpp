#include "services/ads_manager.hpp"

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/shell_port.hpp"
#include "platform/dispatcher.hpp"
#include "platform/fake_ads.hpp"
#include "services/analytics_events.hpp"

namespace nf {

namespace {

std::unique_ptr<AdsManager>& Slot() {
    static std::unique_ptr<AdsManager> m;
    return m;
}

NF_REGISTER_RESET("services.ads_manager", [] {
    Slot().reset();
    AdsManager::clock = nullptr;
    BannerArea::heightDevideWidth = 0.0f;
});

using analytics::AdType;

}  // namespace

// ---------------------------------------------------------------------------------------
// Instance, clock, frame step

AdsManager::Networks AdsManager::NoFillNetworks() {
    auto sdk = std::make_shared<ads::FakeAdSdk>();
    ads::FakeAdScript none;
    none.fill = false;
    for (auto f : {ads::AdFormat::Banner, ads::AdFormat::Interstitial, ads::AdFormat::Rewarded,
                   ads::AdFormat::RewardedInterstitial, ads::AdFormat::AppOpen})
        sdk->SetScript(f, none);
    auto fallback = std::make_shared<ads::FakeFallbackNetwork>();
    fallback->SetInitResult(false, "no advert network on this device");
    return {sdk, fallback, nullptr, nullptr};
}

AdsManager::AdsManager() : networks_(NoFillNetworks()) {
    // A device without an advert network has nothing to start: every request finds no advert.
    started_ = true;
    adsData = AdsData::GetData();
}

AdsManager::AdsManager(Networks networks) : networks_(std::move(networks)) {
    if (!networks_.sdk || !networks_.fallback) {
        Networks none = NoFillNetworks();
        if (!networks_.sdk) networks_.sdk = none.sdk;
        if (!networks_.fallback) networks_.fallback = none.fallback;
    }
    hookId_ = FrameHooks::Add(FramePhase::PostUpdate, Guarded([this] { Tick(); }));
}

AdsManager::~AdsManager() {
    if (hookId_) FrameHooks::Remove(hookId_);
}

AdsManager& AdsManager::ins() {
    if (!Slot()) Slot() = std::make_unique<AdsManager>();
    return *Slot();
}

void AdsManager::SetInstance(std::unique_ptr<AdsManager> manager) { Slot() = std::move(manager); }
bool AdsManager::HasInstance() { return Slot() != nullptr; }

float AdsManager::Now() { return static_cast<float>(clock ? clock() : Time::realtimeAsDouble); }

void AdsManager::Post(std::function<void()> fn) {
    platform::MainThreadDispatcher::Main().Post(Guarded(std::move(fn)));
}

void AdsManager::Start() {
    if (started_) return;
    started_ = true;
    adsData = AdsData::GetData();
    Init(0);
}

void AdsManager::Tick() {
    if (!started_) Start();
    if (!active_ || Now() - active_->since < kShownAdvertWatchdogSeconds) return;
    const ShowKind kind = active_->kind;
    Debug::LogWarning("Ads: the shown advert never reported back in " +
                      std::to_string(static_cast<int>(kShownAdvertWatchdogSeconds)) + " s; ending it");
    active_.reset();
    if (kind == ShowKind::Interstitial) {
        OnFullScreenAdClosed();
    } else {
        adsFullScreenCloseCb = nullptr;
        RewardError();
    }
}

// ---------------------------------------------------------------------------------------
// Interstitials

bool AdsManager::CanShowInterstitial(bool isMain) const {
    const float now = Now();
    const float last = isMain ? lastTimeShowAdsFullVideo_ : lastTimeShowAdsFullVideo2_;
    const int gap = isMain ? GameConstants::TBTAVIDEO : GameConstants::TBTAVIDEO2;
    if (now - last < static_cast<float>(gap)) return false;
    if (now - lastTimeShowAdsReward < static_cast<float>(kRewardGapSeconds)) return false;
    return PlayerProfilePrefs::GetSongPlayCount() >= GameConstants::NTPGCSADS;
}

void AdsManager::SetFullVideoTimes() {
    lastTimeShowAdsFullVideo_ = Now();
    lastTimeShowAdsFullVideo2_ = lastTimeShowAdsFullVideo_;
}

void AdsManager::ShowAdsAndLoading(bool isMain, ShownCallback cb, Callback cbClose) {
    ++interstitialRequests;
    const int id = journal.Open(AdsJournal::Kind::Interstitial, isMain);
    auto shown = [this, id, isMain, cb = std::move(cb)](bool wasShown) {
        journal.Note(id, wasShown ? "shown(true)" : "shown(false)");
        if (wasShown) {
            ShellPort::StartLoading(kOverlayFadeSeconds);
            hideBannerView(true);
            SetFullVideoTimes();
            if (!isMain) AnalyticsEvents::SendCounted(AnalyticsEvents::AdsShowAdsNotMain());
        }
        if (cb) cb(wasShown);
    };
    auto closed = [this, id, cbClose = std::move(cbClose)] {
        journal.Note(id, "closed");
        showBannerView(false);
        if (cbClose) cbClose();
    };
    ShowInterstitial(isMain, std::move(shown), std::move(closed));
    journal.Note(id, "return");
}

void AdsManager::ShowSdkFullScreen(ads::AdId id, ads::AdFormat format) {
    if (!sdk().Show(id)) Debug::LogWarning("Ads: the main network refused to show a loaded advert");
    if (networks_.onFullScreenShow) networks_.onFullScreenShow(id, format);
}

void AdsManager::ShowFallback(const std::string& placement) {
    fallback().Show(placement);
    if (networks_.onFallbackShow) networks_.onFallbackShow(placement);
}

void AdsManager::ShowInterstitial(bool isMain, ShownCallback shown, Callback closed) {
    if (isAdsRemoved || !CanShowInterstitial(isMain)) {
        shown(false);
        return;
    }
    adsFullScreenCloseCb = std::move(closed);
    if (interstitialAd && sdk().IsLoaded(interstitialAd)) {
        Debug::Log("Ads: showing the interstitial of " + sdk().NetworkName());
        const ads::AdId ad = interstitialAd;
        active_ = ActiveShow{ShowKind::Interstitial, false, Now()};
        RequestInterstitial();
        ShowSdkFullScreen(ad, ads::AdFormat::Interstitial);
        shown(true);
        AnalyticsEvents::AdShown(AdType::Interstitial, sdk().NetworkName(), adsData.ads_full_video_id);
    } else if (fallback().IsInitialized() && isFallbackVideoReady) {
        Debug::Log("Ads: showing the interstitial of " + fallback().NetworkName());
        active_ = ActiveShow{ShowKind::Interstitial, true, Now()};
        ShowFallback(adsData.fallback_full_video_id);
        shown(true);
        AnalyticsEvents::AdShown(AdType::Interstitial, fallback().NetworkName(), adsData.fallback_full_video_id);
    } else {
        Debug::Log("Ads: no interstitial ready on either network");
        shown(false);
        adsFullScreenCloseCb = nullptr;
        ShellPort::EndLoading(kOverlayFadeSeconds);
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedShowInterstitial());
    }
    if (!interstitialAd) RequestInterstitial();
}

void AdsManager::OnFullScreenAdClosed() {
    if (active_ && (active_->kind == ShowKind::Interstitial || active_->kind == ShowKind::SubstituteReward))
        active_.reset();
    ShellPort::EndLoading(kOverlayFadeSeconds);
    SetFullVideoTimes();
    if (!adsFullScreenCloseCb) return;
    Callback cb = std::move(adsFullScreenCloseCb);
    adsFullScreenCloseCb = nullptr;
    Post(std::move(cb));
}

// ---------------------------------------------------------------------------------------
// Rewarded adverts

void AdsManager::ClearRewardSlots() {
    adsRewardSuccessCb = nullptr;
    adsRewardFailCb = nullptr;
    adsRewardSkipCb = nullptr;
    rewardJournalId_ = 0;
}

void AdsManager::StoreRewardSlots(int journalId, Callback success, Callback fail, Callback skip) {
    if (rewardJournalId_ && (adsRewardSuccessCb || adsRewardFailCb || adsRewardSkipCb)) {
        Debug::LogWarning("Ads: a new rewarded request replaces one still waiting; the earlier request's "
                          "callbacks will not run");
        journal.Note(rewardJournalId_, "replaced");
    }
    // One outcome per request: whichever runs first empties all three slots.
    auto once = [this, journalId](const char* what, Callback cb) -> Callback {
        return [this, journalId, what, cb = std::move(cb)] {
            if (rewardJournalId_ != journalId) return;
            ClearRewardSlots();
            journal.Note(journalId, what);
            if (cb) cb();
        };
    };
    adsRewardSuccessCb = once("success", std::move(success));
    adsRewardFailCb = once("fail", std::move(fail));
    adsRewardSkipCb = once("skip", std::move(skip));
    rewardJournalId_ = journalId;
    isRewardEarned = false;
}

bool AdsManager::ShowRewardedSource() {
    if (rewardedAd && sdk().IsLoaded(rewardedAd)) {
        active_ = ActiveShow{ShowKind::Rewarded, false, Now()};
        ShowSdkFullScreen(rewardedAd, ads::AdFormat::Rewarded);
        AnalyticsEvents::AdShown(AdType::RewardedVideo, sdk().NetworkName(), adsData.ads_reward_video_id);
        return true;
    }
    if (fallback().IsInitialized() && isFallbackRewardReady) {
        active_ = ActiveShow{ShowKind::Rewarded, true, Now()};
        ShowFallback(adsData.fallback_full_reward_id);
        AnalyticsEvents::AdShown(AdType::RewardedVideo, fallback().NetworkName(), adsData.fallback_full_reward_id);
        return true;
    }
    if (interstitialAd && sdk().IsLoaded(interstitialAd)) {
        Debug::Log("Ads: the interstitial of " + sdk().NetworkName() + " stands in for the rewarded advert");
        const ads::AdId ad = interstitialAd;
        active_ = ActiveShow{ShowKind::SubstituteReward, false, Now()};
        RequestInterstitial();
        adsFullScreenCloseCb = adsRewardSuccessCb;
        ShowSdkFullScreen(ad, ads::AdFormat::Interstitial);
        AnalyticsEvents::AdShown(AdType::Interstitial, sdk().NetworkName(), adsData.ads_full_video_id);
        return true;
    }
    if (fallback().IsInitialized() && isFallbackVideoReady) {
        Debug::Log("Ads: the interstitial of " + fallback().NetworkName() + " stands in for the rewarded advert");
        active_ = ActiveShow{ShowKind::SubstituteReward, true, Now()};
        adsFullScreenCloseCb = adsRewardSuccessCb;
        ShowFallback(adsData.fallback_full_video_id);
        AnalyticsEvents::AdShown(AdType::Interstitial, fallback().NetworkName(), adsData.fallback_full_video_id);
        return true;
    }
    return false;
}

void AdsManager::ShowRewardedAd(Callback successCb, Callback failCb, Callback skipCb, bool isHideLoading) {
    const int id = journal.Open(AdsJournal::Kind::Rewarded, false);
    auto after = [this, isHideLoading] {
        showBannerView(false);
        if (isHideLoading) ShellPort::EndLoading(kOverlayFadeSeconds);
    };
    StoreRewardSlots(
        id,
        [this, after, successCb = std::move(successCb)] {
            if (successCb) successCb();
            after();
            lastTimeShowAdsReward = Now();
        },
        [after, failCb = std::move(failCb)] {
            if (failCb) failCb();
            after();
        },
        [after, skipCb = std::move(skipCb)] {
            if (skipCb) skipCb();
            after();
        });
    if (!ShowRewardedSource()) {
        Callback fail = adsRewardFailCb;
        if (fail) fail();
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedShowRewardedVideo());
        Debug::Log("No RewardedVideo available");
    }
    if (adsRewardFailCb) {   // an advert is showing
        ShellPort::StartLoading(kOverlayFadeSeconds);
        hideBannerView(true);
        lastTimeShowAdsReward = Now();
    }
    if (!rewardedAd) RequestRewarded();
    journal.Note(id, "return");
}

void AdsManager::Reward() {
    if (adsRewardSuccessCb) Post([this] { GiveReward(); });
    isRewardEarned = true;
}

void AdsManager::GiveReward() {
    if (adsRewardSuccessCb) {
        Callback cb = adsRewardSuccessCb;
        cb();
    }
    SetFullVideoTimes();
}

void AdsManager::RewardSkip() {
    if (active_ && active_->kind != ShowKind::Interstitial) active_.reset();
    if (adsRewardSkipCb) {
        Callback cb = adsRewardSkipCb;
        cb();
    }
    ShellPort::EndLoading(kOverlayFadeSeconds);
    lastTimeShowAdsReward = Now();
}

void AdsManager::RewardError() {
    if (active_ && active_->kind != ShowKind::Interstitial) active_.reset();
    if (adsRewardFailCb) {
        Callback cb = adsRewardFailCb;
        cb();
    }
    ShellPort::EndLoading(kOverlayFadeSeconds);
}

void AdsManager::OnSubstituteFailed() {
    // The stand-in interstitial did not show: the reward is not earned.
    adsFullScreenCloseCb = nullptr;
    RewardError();
}

// ---------------------------------------------------------------------------------------
// Rewarded interstitials

void AdsManager::ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip) {
    const int id = journal.Open(AdsJournal::Kind::RewardedInterstitial, false);
    StoreRewardSlots(id, std::move(success), std::move(fail), std::move(skip));
    if (rewardedInterstitialAd) {
        ShellPort::StartLoading(kOverlayFadeSeconds);
        active_ = ActiveShow{ShowKind::RewardedInterstitial, false, Now()};
        ShowSdkFullScreen(rewardedInterstitialAd, ads::AdFormat::RewardedInterstitial);
    } else {
        Callback cb = adsRewardFailCb;
        if (cb) cb();
        RequestRewardedInterstitial();
        AnalyticsEvents::Send(AnalyticsEvents::AdsFailedShowRewardedInterstitial());
        Debug::Log("No reward full video available");
    }
    journal.Note(id, "return");
}

bool AdsManager::IsRewardedInterstitialAdReady() {
    if (rewardedInterstitialAd) return true;
    RequestRewardedInterstitial();
    return false;
}

// ---------------------------------------------------------------------------------------
// Scripted stand-in

namespace {
void Answer(ScriptedAdsManager::Rewarded outcome, const AdsManager::Callback& success,
            const AdsManager::Callback& fail, const AdsManager::Callback& skip) {
    using R = ScriptedAdsManager::Rewarded;
    const AdsManager::Callback& cb = outcome == R::Success ? success : outcome == R::Fail ? fail : skip;
    if (cb) cb();
}
}  // namespace

void ScriptedAdsManager::ShowRewardedAd(Callback success, Callback fail, Callback skip, bool /*hideLoading*/) {
    ++rewardedRequests;
    Answer(rewarded, success, fail, skip);
}

void ScriptedAdsManager::ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip) {
    ++rewardedRequests;
    Answer(rewarded, success, fail, skip);
}

void ScriptedAdsManager::ShowAdsAndLoading(bool /*mainPlacement*/, ShownCallback onShown, Callback onClose) {
    ++interstitialRequests;
    const bool shown = interstitial != Interstitial::None;
    if (onShown) onShown(shown);
    if (interstitial == Interstitial::Shown && onClose) onClose();
}

}  // namespace nf
