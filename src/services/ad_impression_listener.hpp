#pragma once
// Paid impressions as flat JSON records for a revenue tracker: one record per paid event,
// handed with the network's version text to the caller's callback.
//
//   auto id = std::make_shared<ads::AdId>();
//   ads::AdEvents ev;
//   ev.paid = AdImpressionListener::ListenForImpressions(unitId, sdk, ads::AdFormat::Rewarded, id,
//                                                        [](std::string version, std::string json) {...});
//   *id = sdk.Load(ads::AdFormat::Rewarded, unitId, std::move(ev));
//
// The record's fields, in this order: adunit_id, currency, precision, adunit_format ("BANNER",
// "INTERSTITIAL", "REWARDED_VIDEO", "REWARDED_INTERSTITIAL"), network_class_name, revenue.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads.hpp"

namespace nf {

struct AdImpressionData {
    std::string adunit_id;
    std::string currency;
    int precision = 0;
    std::string adunit_format;
    std::string network_class_name;
    int64_t revenue = 0;

    std::string ToJson() const;
};

class AdImpressionListener {
public:
    using Callback = std::function<void(const std::string& sdkVersion, const std::string& json)>;
    // The handler for an advert's paid event. `ad` is read when the event comes (the advert's
    // id is known only once its load has started). The sdk must outlive the advert.
    static std::function<void(const ads::AdValue&)> ListenForImpressions(std::string adUnitId, ads::AdSdk& sdk,
                                                                         ads::AdFormat format,
                                                                         std::shared_ptr<const ads::AdId> ad,
                                                                         Callback callback);
};

}  // namespace nf
