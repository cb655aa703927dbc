#pragma once
// App-open adverts: shown when the home screen has loaded one, or when the player comes back
// to the game. Never over the standard play scene ("Game"), on a return only TBNAAAOA
// seconds after the last full-screen, app-open or rewarded advert, at most NTSAOD per run, and
// never once the loaded advert is expiryHours old (it then stays held and is not replaced).
// Its network events arrive through the main-thread dispatcher like every advert event.
#include <chrono>
#include <functional>
#include <memory>

#include "foundation/singleton.hpp"
#include "platform/ads.hpp"
#include "platform/app_state.hpp"

namespace nf {

class AppOpenAdsManager : public Singleton<AppOpenAdsManager> {
public:
    static constexpr const char* TypeName = "AppOpenAdsManager";
    static constexpr const char* kStandardPlayScene = "Game";

    ads::AdId appOpenAd = 0;
    bool isShowingAd = false;
    std::chrono::system_clock::time_point loadTime{};
    int expiryHours = 4;
    float lastTimeShowAppOpenAd = -1000000.0f;
    int shownCount = 0;

    void AppOpen_LoadAds(std::function<void()> loadCb);
    bool AppOpen_IsAdAvailable(bool checkGap) const;
    void AppOpen_ShowAdIfAvailable(bool checkGap);
    bool IsAdAllowedNow(bool checkGap) const;
    void OnAppStateChanged(platform::AppState state);

    static void VisitFields(FieldVisitor&, AppOpenAdsManager&) {}

protected:
    void OnSingletonCreated() override;
    void OnDestroy() override;

private:
    std::unique_ptr<platform::ScopedAppStateSubscription> appState_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace nf
