/*
 * Turns a paid advert event into a JSON record and hands it to a callback. ListenForImpressions
 * only builds the handler; the record is filled and serialized when the event fires.
 */
#include "services/ad_impression_listener.hpp"

#include <nlohmann/json.hpp>

namespace nf {

std::string AdImpressionData::ToJson() const {
    nlohmann::ordered_json j;
    j["adunit_id"] = adunit_id;
    j["currency"] = currency;
    j["precision"] = precision;
    j["adunit_format"] = adunit_format;
    j["network_class_name"] = network_class_name;
    j["revenue"] = revenue;
    // Indent -1 keeps the record on one line, and the replace handler swaps invalid UTF-8 for
    // U+FFFD where dump would otherwise throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::function<void(const ads::AdValue&)> AdImpressionListener::ListenForImpressions(
    std::string adUnitId, ads::AdSdk& sdk, ads::AdFormat format, std::shared_ptr<const ads::AdId> ad,
    Callback callback) {
    // The strings, pointer and callback are owned by the handler; the sdk is held by reference.
    return [adUnitId = std::move(adUnitId), &sdk, format, ad = std::move(ad),
            callback = std::move(callback)](const ads::AdValue& value) {
        AdImpressionData d;
        d.adunit_id = adUnitId;
        d.currency = value.currencyCode;
        d.precision = value.precision;
        d.adunit_format = std::string(ads::FormatName(format));
        d.network_class_name = ad ? sdk.AdapterClassName(*ad) : std::string();
        d.revenue = value.value;
        if (callback) callback(sdk.VersionText(), d.ToJson());
    };
}

}  // namespace nf
