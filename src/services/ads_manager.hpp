#pragma once
// The advert manager as the screens call it. So far: the two calls the custom-song
// preparation makes, answering as a device with no advert network does (no rewarded
// advert, no interstitial allowed). The advertising code replaces the instance with the
// real orchestration; tests replace it with a scripted one.
#include <functional>
#include <memory>

namespace nf {

class AdsManager {
public:
    using Callback = std::function<void()>;
    using ShownCallback = std::function<void(bool shown)>;

    virtual ~AdsManager() = default;

    static AdsManager& ins();
    static void SetInstance(std::unique_ptr<AdsManager> manager);   // null: the default again

    // success when watched, fail when no advert at all can be shown, skip when skipped.
    virtual void ShowRewardedAd(Callback success, Callback fail, Callback skip, bool hideLoading);
    // onShown(true) and later onClose when an interstitial shows; onShown(false) otherwise.
    virtual void ShowAdsAndLoading(bool mainPlacement, ShownCallback onShown, Callback onClose);
    // App-open advert: onLoaded runs when one has loaded (a failed load never calls back);
    // ShowAdIfAvailable shows a loaded one. Without an advert network nothing ever loads.
    virtual void AppOpen_LoadAd(Callback onLoaded) { (void)onLoaded; ++appOpenLoadRequests; }
    virtual void AppOpen_ShowAdIfAvailable(bool /*force*/) { ++appOpenShowRequests; }
    // The rewarded interstitial of the revive screens: success when watched, fail when none
    // could be shown, skip when closed early. The stand-in has none: fail at once.
    virtual void ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip);
    // Whether a rewarded interstitial is held; asking also starts a load when none is.
    virtual bool IsRewardedInterstitialAdReady() { return false; }
    virtual void showBannerView(bool /*check*/) { bannerShown = true; }
    virtual void hideBannerView(bool /*force*/) { bannerShown = false; }

    int interstitialRequests = 0;
    int appOpenLoadRequests = 0;
    int appOpenShowRequests = 0;
    bool bannerShown = false;
};

// A manager whose answers are set beforehand: the device states the round must survive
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
