/*
 * Keeps one advert manager in a slot that ins() fills on demand and SetInstance replaces, and
 * gives the answers of a device without adverts: rewarded calls fail, interstitials report not
 * shown. The scripted manager answers from its preset fields instead. Both run the callbacks
 * before the show call returns, so a caller must have its own state ready beforehand.
 */
#include "services/ads_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "platform/analytics.hpp"

namespace nf {
namespace {

std::unique_ptr<AdsManager>& Slot() {
    // Built on first use, so the slot exists for the reset hook below whatever the order of static
    // initialisation.
    static std::unique_ptr<AdsManager> m;
    return m;
}

NF_REGISTER_RESET("services.ads_manager", [] { Slot().reset(); });

}  // namespace

AdsManager& AdsManager::ins() {
    // After a reset or a null SetInstance the slot is empty and a plain manager is made here;
    // references to the previous one are dead by then.
    if (!Slot()) Slot() = std::make_unique<AdsManager>();
    return *Slot();
}

void AdsManager::SetInstance(std::unique_ptr<AdsManager> manager) { Slot() = std::move(manager); }

void AdsManager::ShowRewardedAd(Callback /*success*/, Callback fail, Callback /*skip*/,
                                bool /*hideLoading*/) {
    analytics::Analytics::Design("Ads:FailedShow:RewardedVideo");
    Debug::Log("No RewardedVideo available");
    if (fail) fail();
}

void AdsManager::ShowAdsAndLoading(bool /*mainPlacement*/, ShownCallback onShown, Callback /*onClose*/) {
    ++interstitialRequests;
    if (onShown) onShown(false);
}

void AdsManager::ShowRewardedInterstitialAd(Callback /*success*/, Callback fail, Callback /*skip*/) {
    Debug::Log("No RewardedInterstitial available");
    if (fail) fail();
}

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
    // NeverClosed has reported onShown(true) above but leaves onClose uncalled.
    if (interstitial == Interstitial::Shown && onClose) onClose();
}

}  // namespace nf
