#pragma once
// The advert manager: the calls the round makes. The advert rules and the networks come
// with the advert code; until then no advert is ever ready, so every request answers at
// once through its "not shown" path and the game goes on.
#include <functional>

namespace nf {

class AdsManager {
public:
    static AdsManager& ins() {
        static AdsManager m;
        return m;
    }
    // Calls shown(false) at once (no interstitial is ready); `closed` never runs then.
    void ShowAdsAndLoading(bool /*mainPlacement*/, const std::function<void(bool)>& shown,
                           const std::function<void()>& /*closed*/) {
        ++interstitialRequests;
        if (shown) shown(false);
    }
    // No rewarded advert can be shown: the fail callback runs.
    void ShowRewardedAd(const std::function<void()>& /*success*/, const std::function<void()>& fail,
                        const std::function<void()>& /*skip*/, bool /*hideLoading*/) {
        if (fail) fail();
    }
    void showBannerView(bool /*check*/) { bannerShown = true; }
    void hideBannerView(bool /*force*/) { bannerShown = false; }

    int interstitialRequests = 0;
    bool bannerShown = false;
};

}  // namespace nf
