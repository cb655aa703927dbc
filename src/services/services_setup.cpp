#include "services/services_setup.hpp"

#include <memory>

#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"
#include "platform/fake_ads.hpp"
#include "platform/placeholder_advert.hpp"
#include "services/ads_manager.hpp"
#include "services/app_open_ads_manager.hpp"
#include "services/banner_ads.hpp"
#include "services/banner_strip.hpp"
#include "services/geo_country.hpp"
#include "services/gs_helper.hpp"
#include "services/remote_config.hpp"

namespace nf {

namespace {

AdsManager::Networks PlayerBuildNetworks() {
    auto sdk = std::make_shared<ads::FakeAdSdk>();
    ads::FakeAdScript held;
    held.outcome = ads::ShowOutcome::Hold;
    for (auto f : {ads::AdFormat::Interstitial, ads::AdFormat::Rewarded, ads::AdFormat::RewardedInterstitial,
                   ads::AdFormat::AppOpen})
        sdk->SetScript(f, held);
    // Both fallback placements are scripted to have no fill, so the fallback network offers no
    // advert for them.
    auto fallback = std::make_shared<ads::FakeFallbackNetwork>();
    ads::FakePlacementScript none;
    none.fill = false;
    const AdsData& data = AdsData::GetData();
    fallback->SetScript(data.fallback_full_video_id, none);
    fallback->SetScript(data.fallback_full_reward_id, none);
    AdsManager::Networks n;
    n.sdk = sdk;
    n.fallback = fallback;
    // The callback holds the SDK weakly, so it does not prolong its life and does nothing once the
    // SDK is gone.
    std::weak_ptr<ads::FakeAdSdk> weakSdk = sdk;
    n.onFullScreenShow = [weakSdk](ads::AdId id, ads::AdFormat format) {
        if (auto s = weakSdk.lock())
            ads::ShowPlaceholderAdvert(*s, id, {.seconds = 5.0f, .rewarded = format != ads::AdFormat::Interstitial});
    };
    return n;
}

}  // namespace

void RegisterServicesComponents() {
    ComponentRegistry::Register<RemoteConfig>(RemoteConfig::TypeName);
    ComponentRegistry::Register<BannerAds>(BannerAds::TypeName);
    ComponentRegistry::Register<NoticeContactAdmin>(NoticeContactAdmin::TypeName);
    ComponentRegistry::Register<GSRestAPI>(GSRestAPI::TypeName);
    ComponentRegistry::Register<AppOpenAdsManager>(AppOpenAdsManager::TypeName);
}

void StartServices(AdvertNetworks networks) {
    RemoteConfig::Create();
    // An instance that already exists is kept, so a second start adds no other transport.
    if (!GSRestAPI::Instance()) SceneObject::Create("GSRestAPI")->AddComponent<GSRestAPI>();
    if (networks != AdvertNetworks::PlayerBuild) return;
    AdsManager::Networks n = PlayerBuildNetworks();
    // The cast holds because PlayerBuildNetworks always stores a FakeAdSdk here. It must come
    // before n is moved into the manager.
    std::weak_ptr<ads::FakeAdSdk> sdk = std::static_pointer_cast<ads::FakeAdSdk>(n.sdk);
    AdsManager::SetInstance(std::make_unique<AdsManager>(std::move(n)));
    BannerStrip::Create([sdk] {
        auto s = sdk.lock();
        const AdsManager& m = AdsManager::ins();
        return s && m.bannerView && s->IsBannerVisible(m.bannerView);
    });
}

}  // namespace nf
