#pragma once
// The services as the game starts them.
//
// RegisterServicesComponents: the components scenes may carry (RemoteConfig, BannerAds,
// NoticeContactAdmin, GSRestAPI, AppOpenAdsManager).
// StartServices: makes the kept RemoteConfig object (before the first scene, so the play
// context finds it) and the advert manager. PlayerBuild: both networks are the platform's
// scriptable stand-ins; each full-screen advert is held on the placeholder card until the
// person watching skips or closes it; the banner is the stand-in's. Headless: a device
// without an advert network.
namespace nf {

enum class AdvertNetworks { None, PlayerBuild };

void RegisterServicesComponents();
void StartServices(AdvertNetworks networks);

}  // namespace nf
