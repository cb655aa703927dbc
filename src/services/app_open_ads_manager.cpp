/*
 * Loads app-open adverts and shows a held one when the app comes to the foreground, if its age,
 * the scene, the gap since other adverts and the show count allow. A load must report success
 * before there is anything to show; closing or failing to present drops the advert and starts the
 * next load. The callbacks hold a weak reference to life_ and do nothing once it has expired.
 */
#include "services/app_open_ads_manager.hpp"

#include <algorithm>
#include <ctime>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/text/text_format.hpp"
#include "foundation/game_constants.hpp"
#include "services/ads_manager.hpp"

namespace nf {

namespace {

std::string LocalTimeText(std::chrono::system_clock::time_point t) {
    // The offset is added first and the result formatted as UTC, so the text follows Clock and not
    // the system time zone: with an offset of 120, 10:00 UTC prints as 12:00.
    const auto local = t + std::chrono::minutes(Clock::UtcOffsetMinutes());
    const std::time_t tt = std::chrono::system_clock::to_time_t(local);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

void AppOpenAdsManager::OnSingletonCreated() {
    Singleton<AppOpenAdsManager>::OnSingletonCreated();
    std::weak_ptr<int> w = life_;
    appState_ = std::make_unique<platform::ScopedAppStateSubscription>(
        platform::AppStateNotifier::Main(), [this, w](platform::AppState s) {
            if (!w.expired()) OnAppStateChanged(s);
        });
}

void AppOpenAdsManager::OnDestroy() {
    // Unsubscribed before the base teardown, so no state change reaches a half-destroyed manager.
    appState_.reset();
    Singleton<AppOpenAdsManager>::OnDestroy();
}

void AppOpenAdsManager::OnAppStateChanged(platform::AppState state) {
    Debug::Log("App State is " + std::string(platform::AppStateName(state)));
    if (state == platform::AppState::Foreground) AppOpen_ShowAdIfAvailable(true);
}

void AppOpenAdsManager::AppOpen_LoadAds(std::function<void()> loadCb) {
    AdsManager& manager = AdsManager::ins();
    ads::AdEvents ev;
    std::weak_ptr<int> w = life_;
    auto self = std::make_shared<ads::AdId>(0);
    ev.loaded = [this, w, self, loadCb = std::move(loadCb)] {
        if (w.expired()) return;
        // Set only on success, so a non-zero id means loaded; loadTime starts its expiry.
        appOpenAd = *self;
        loadTime = Clock::UtcNow();
        Debug::Log("Load app open ad at " + LocalTimeText(loadTime));
        if (loadCb) loadCb();
    };
    ev.failedToLoad = [w](const ads::AdError& e) {
        if (w.expired()) return;
        Debug::Log(text::Format("Failed to load the ad. (reason: {0})", e.message));
    };
    ev.closed = [this, w] {
        if (w.expired()) return;
        Debug::Log("Closed app open ad");
        appOpenAd = 0;
        isShowingAd = false;
        // The close, not the start, is the moment later gaps are measured from.
        lastTimeShowAppOpenAd = AdsManager::Now();
        AppOpen_LoadAds(nullptr);
    };
    ev.failedToPresent = [this, w](const ads::AdError& e) {
        if (w.expired()) return;
        Debug::Log(text::Format("Failed to present the ad (reason: {0})", e.message));
        appOpenAd = 0;
        AppOpen_LoadAds(nullptr);
    };
    ev.presented = [this, w] {
        if (w.expired()) return;
        Debug::Log("Displayed app open ad");
        isShowingAd = true;
    };
    ev.impression = [w] {
        if (!w.expired()) Debug::Log("Recorded ad impression");
    };
    ev.paid = [w](const ads::AdValue& v) {
        if (!w.expired())
            Debug::Log(text::Format("Received paid event. (currency: {0}, value: {1}", v.currencyCode, v.value));
    };
    *self = manager.sdk().Load(ads::AdFormat::AppOpen, manager.adsData.ads_app_open_ad_id, std::move(ev));
}

bool AppOpenAdsManager::AppOpen_IsAdAvailable(bool checkGap) const {
    if (!appOpenAd) return false;
    const auto age = Clock::UtcNow() - loadTime;
    // Fractional hours, with the limit itself excluded: were expiryHours 4, an age of 3.9 passes
    // and exactly 4 does not.
    if (std::chrono::duration<double, std::ratio<3600>>(age).count() >= expiryHours) return false;
    return IsAdAllowedNow(checkGap);
}

bool AppOpenAdsManager::IsAdAllowedNow(bool checkGap) const {
    // The play scene refuses even when checkGap is false.
    if (SceneManager::activeSceneName() == kStandardPlayScene) return false;
    if (!checkGap) return true;
    const AdsManager& m = AdsManager::ins();
    const float now = AdsManager::Now();
    // The smallest difference belongs to the latest advert: 300, 40, 500 and 90 give 40, which
    // must reach TBNAAAOA.
    const float gap = std::min({now - m.LastTimeShowAdsFullVideo(), now - m.LastTimeShowAdsFullVideo2(),
                                now - lastTimeShowAppOpenAd, now - m.lastTimeShowAdsReward});
    return gap >= static_cast<float>(GameConstants::TBNAAAOA);
}

void AppOpenAdsManager::AppOpen_ShowAdIfAvailable(bool checkGap) {
    if (!AppOpen_IsAdAvailable(checkGap) || isShowingAd || shownCount >= GameConstants::NTSAOD) return;
    AdsManager::ins().sdk().Show(appOpenAd);
    // Counted when the show is requested, without waiting for the presented event.
    ++shownCount;
}

}  // namespace nf
