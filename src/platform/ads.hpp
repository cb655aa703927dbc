#pragma once
// Advertising networks as the advert managers see them.
//
// Two shapes, after the two kinds of network the game drives:
//  - AdSdk, the main network: one advert object per load (banner, interstitial, rewarded,
//    rewarded interstitial, app open), each with its own event callbacks.
//  - FallbackAdNetwork, the second network: named placements and one listener, used when the
//    main network has nothing loaded.
//
// Threading: a network may raise its events on any thread, but every callback given here
// runs on the main thread, from MainThreadDispatcher::Drain (the PreUpdate frame hook), in
// the order the network raised them. Callers never see a network thread. Calls into the
// networks are made from the main thread. After Destroy(id) no callback of that advert runs,
// not even one already queued.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nf::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// "BANNER", "INTERSTITIAL", "REWARDED_VIDEO", "REWARDED_INTERSTITIAL", "APP_OPEN".
std::string_view FormatName(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// A paid impression: what the network reports it earned for one advert.
struct AdValue {
    std::string currencyCode;
    int precision = 0;   // the network's precision kind, as its integer
    int64_t value = 0;   // in the network's unit (micros of the currency)
};

struct BannerSize {
    int width = 0;   // pixels
    int height = 0;
};

using AdId = uint64_t;  // 0 is no advert

struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> presented;                      // full screen opened
    std::function<void(const AdError&)> failedToPresent;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const AdReward&)> rewardEarned;    // rewarded formats only
    std::function<void()> closed;                         // dismissed by the player
    std::function<void(const AdValue&)> paid;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual std::string NetworkName() const = 0;
    virtual std::string VersionText() const = 0;

    // done runs once, on the main thread, when the network is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetAppVolume(float volume) = 0;

    // Starts loading one advert; its events arrive through `events`.
    virtual AdId Load(AdFormat format, const std::string& unitId, AdEvents events) = 0;
    virtual bool IsLoaded(AdId id) const = 0;
    // Full-screen formats: shows a loaded advert once (false, and no event, when it is not
    // loaded). Banner: makes it visible.
    virtual bool Show(AdId id) = 0;
    virtual void Hide(AdId id) = 0;                        // banner only
    virtual BannerSize GetBannerSize(AdId id) const = 0;   // banner only; 0 x 0 when unknown
    // Class name of the mediation adapter that served the advert (for paid impressions).
    virtual std::string AdapterClassName(AdId id) const = 0;
    virtual void Destroy(AdId id) = 0;
};

enum class ShowCompletion { Skipped, Completed, Unknown };

std::string_view CompletionName(ShowCompletion completion);  // "SKIPPED", "COMPLETED", "UNKNOWN"

struct FallbackListener {
    std::function<void()> initialized;
    std::function<void(const std::string& message)> initializationFailed;
    std::function<void(const std::string& placementId)> loaded;
    std::function<void(const std::string& placementId, const std::string& message)> failedToLoad;
    std::function<void(const std::string& placementId)> showStarted;
    std::function<void(const std::string& placementId)> clicked;
    std::function<void(const std::string& placementId, ShowCompletion)> showCompleted;
    std::function<void(const std::string& placementId, const std::string& message)> showFailed;
};

class FallbackAdNetwork {
public:
    virtual ~FallbackAdNetwork() = default;
    virtual std::string NetworkName() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, FallbackListener listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId) = 0;
    // Showing a placement that is not loaded reports showFailed.
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace nf::ads
