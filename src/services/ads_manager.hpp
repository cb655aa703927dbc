#pragma once
// The one place that shows full-screen adverts, and the bottom banner.
//
// Two networks (platform/ads.hpp): the main one serves banner, interstitial, rewarded and
// rewarded-interstitial adverts; the second one an interstitial and a rewarded placement,
// used when the main one has nothing loaded. Every network event reaches the manager through
// the main-thread dispatcher, and the manager's own deferred steps go the same way, so the
// whole manager runs on the main thread.
//
//   AdsManager::ins().ShowAdsAndLoading(false, [](bool shown) { ... }, [] { ... closed ... });
//   AdsManager::ins().ShowRewardedAd(onWatched, onNoAdvert, onSkipped, true);
//
// Rules (times are real seconds since start, AdsManager::Now()):
//   - an interstitial needs now - last full-screen time >= TBTAVIDEO (main placements) or
//     TBTAVIDEO2 (others; that time starts at 0, the main one far in the past), 5 s since the
//     last rewarded advert, NTPGCSADS songs started, and ads not removed;
//   - shown(bool) runs exactly once before ShowAdsAndLoading returns; closed runs once, later,
//     exactly when shown(true) was given;
//   - a rewarded request has at most one outcome: success, fail (no source, or the show
//     failed) or skip. A newer rewarded request takes the slots of one still waiting (logged);
//     the older one then gets no outcome;
//   - a shown advert that never reports back ends after kShownAdvertWatchdogSeconds of real
//     time: as closed for an interstitial, as failed for a rewarded advert;
//   - the second network's interstitial standing in for a rewarded advert pays only when it
//     closes; a failed show of it is a failure, not a reward.
// Every request is written to `journal` (kind, main flag, the callbacks run, in order).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.hpp"
#include "services/ads_data.hpp"

namespace nf {

// The banner's height over its width, published for the layout (0 while it is hidden).
struct BannerArea {
    static inline float heightDevideWidth = 0.0f;
};

// What happened to each advert request, in order.
struct AdsJournal {
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial };
    struct Entry {
        int id = 0;
        Kind kind = Kind::Interstitial;
        bool isMain = false;
        // "shown(true)", "shown(false)", "return", "closed", "success", "fail", "skip",
        // "replaced" (a newer rewarded request took its slots).
        std::vector<std::string> events;
    };
    std::vector<Entry> entries;

    int Open(Kind kind, bool isMain);
    void Note(int id, std::string event);
    const Entry* Find(int id) const;
    // Empty when every entry keeps the contract; else what broke, naming the entry. With
    // `settled` the shows must also have ended (no interstitial still waiting to close).
    std::string Breach(bool settled = true) const;
    static std::string Describe(const Entry& e);
};

class AdsManager {
public:
    using Callback = std::function<void()>;
    using ShownCallback = std::function<void(bool shown)>;

    static constexpr double kShownAdvertWatchdogSeconds = 180.0;   // far beyond a watched advert
    static constexpr double kRewardGapSeconds = 5.0;
    static constexpr float kOverlayFadeSeconds = 0.5f;
    static constexpr float kSdkAppVolume = 0.5f;
    static constexpr const char* kSkipBannerInGameLog = "Skip show banner ads in game because of config";

    struct Networks {
        std::shared_ptr<ads::AdSdk> sdk;
        std::shared_ptr<ads::FallbackAdNetwork> fallback;
        // Called after a full-screen advert of the main network was asked to show (the
        // player's build puts the placeholder card up for it).
        std::function<void(ads::AdId, ads::AdFormat)> onFullScreenShow;
        std::function<void(const std::string& placementId)> onFallbackShow;
    };
    // Networks that never fill: a device without an advert network.
    static Networks NoFillNetworks();

    AdsManager();   // NoFillNetworks()
    // A manager on these networks; it starts on its first frame.
    explicit AdsManager(Networks networks);
    virtual ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    static AdsManager& ins();
    static void SetInstance(std::unique_ptr<AdsManager> manager);   // null: a no-fill manager again
    static bool HasInstance();

    // The real-time clock (Time::realtimeAsDouble unless replaced).
    static inline std::function<double()> clock;
    static float Now();

    // --- the screens' calls -----------------------------------------------------------
    virtual void ShowAdsAndLoading(bool isMain, ShownCallback cb, Callback cbClose);
    virtual void ShowRewardedAd(Callback successCb, Callback failCb, Callback skipCb, bool isHideLoading);
    // The home screen's app-open calls. The app-open adverts themselves are AppOpenAdsManager's;
    // here a load request is counted and never answers, a show request is counted.
    virtual void AppOpen_LoadAd(Callback onLoaded) { (void)onLoaded; ++appOpenLoadRequests; }
    virtual void AppOpen_ShowAdIfAvailable(bool /*force*/) { ++appOpenShowRequests; }
    int appOpenLoadRequests = 0;
    int appOpenShowRequests = 0;
    virtual void ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip);
    virtual bool IsRewardedInterstitialAdReady();
    virtual void showBannerView(bool checkPlayScene);
    virtual void hideBannerView(bool force);
    void RequestRewardedInterstitial();
    void RemoveAdsSuccess();
    bool CanShowInterstitial(bool isMain) const;

    // On the manager's first frame (or at once when called): settings, then Init.
    void Start();
    void Init(int ignored = 0);
    bool started() const { return started_; }
    // The per-frame step: start on the first frame, then the watchdog.
    void Tick();

    float LastTimeShowAdsFullVideo() const { return lastTimeShowAdsFullVideo_; }
    float LastTimeShowAdsFullVideo2() const { return lastTimeShowAdsFullVideo2_; }
    float lastTimeShowAdsReward = 0.0f;

    // State the rules read (public for the screens and tests).
    bool isShowBanner = false;
    bool isRewardEarned = false;
    bool isAdsRemoved = false;
    bool isFallbackVideoReady = false;
    bool isFallbackRewardReady = false;
    ads::AdId bannerView = 0;
    ads::AdId interstitialAd = 0;
    ads::AdId rewardedAd = 0;
    ads::AdId rewardedInterstitialAd = 0;
    AdsData adsData;
    int interstitialRequests = 0;
    AdsJournal journal;

    ads::AdSdk& sdk() { return *networks_.sdk; }
    ads::FallbackAdNetwork& fallback() { return *networks_.fallback; }

private:
    enum class ShowKind { Interstitial, SubstituteReward, Rewarded, RewardedInterstitial };
    struct ActiveShow {
        ShowKind kind;
        bool onFallback;
        float since;
    };

    // Loading (ads_manager_loading.cpp).
    void OnSdkInitialized();
    void requestPrimaryAds();
    void RequestInterstitial();
    void RequestRewarded();
    void RequestBanner();
    ads::FallbackListener FallbackListener();
    void OnFallbackLoaded(const std::string& placement, bool ok, const std::string& message);
    void OnFallbackShowStarted(const std::string& placement);
    void OnFallbackCompleted(const std::string& placement, ads::ShowCompletion completion);
    void OnFallbackShowFailed(const std::string& placement, const std::string& message);

    // Showing (ads_manager.cpp).
    void ShowInterstitial(bool isMain, ShownCallback shown, Callback closed);
    bool ShowRewardedSource();
    void OnFullScreenAdClosed();
    void OnSubstituteFailed();
    void Reward();
    void GiveReward();
    void RewardSkip();
    void RewardError();
    void StoreRewardSlots(int journalId, Callback success, Callback fail, Callback skip);
    void ClearRewardSlots();
    void SetFullVideoTimes();
    void ShowSdkFullScreen(ads::AdId id, ads::AdFormat format);
    void ShowFallback(const std::string& placement);

    // Runs fn on the main thread at the next drain, unless the manager is gone by then.
    void Post(std::function<void()> fn);
    template <class F>
    auto Guarded(F fn) {
        return [w = std::weak_ptr<int>(life_), fn = std::move(fn)](auto&&... args) {
            if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    Networks networks_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    int hookId_ = 0;
    bool started_ = false;
    float lastTimeShowAdsFullVideo_ = -1000000.0f;
    float lastTimeShowAdsFullVideo2_ = 0.0f;
    Callback adsRewardSuccessCb, adsRewardFailCb, adsRewardSkipCb;
    Callback adsFullScreenCloseCb;
    int rewardJournalId_ = 0;
    std::optional<ActiveShow> active_;
};

// A manager whose answers are set beforehand: the device states the screens must survive
// (no advert, an advert shown and closed, an advert whose close never comes).
class ScriptedAdsManager : public AdsManager {
public:
    enum class Interstitial { None, Shown, NeverClosed };
    enum class Rewarded { Success, Fail, Skip };

    void ShowRewardedAd(Callback success, Callback fail, Callback skip, bool hideLoading) override;
    void ShowAdsAndLoading(bool mainPlacement, ShownCallback onShown, Callback onClose) override;
    void ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip) override;
    bool IsRewardedInterstitialAdReady() override { return rewardedInterstitialReady; }

    Interstitial interstitial = Interstitial::None;
    Rewarded rewarded = Rewarded::Success;
    bool rewardedInterstitialReady = false;
    int rewardedRequests = 0;
};

}  // namespace nf
