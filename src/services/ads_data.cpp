/*
 * Loads the advert settings once into a shared record that starts from its defaults. GetData reads
 * the file and ApplyJson overwrites only the members the text supplies as strings.
 */
#include "services/ads_data.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf {

// Dropping the record makes the next GetData read the file again; a reference taken earlier must
// not be used after this unless something else shares ownership.
NF_REGISTER_RESET("services.ads_data", [] { AdsData::ins.reset(); });

bool AdsData::ApplyJson(const std::string& text, const std::string& source) {
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(text, failure);
    if (!parsed || !parsed->is_object()) {
        // Text such as [1] parses but is no object, so the message carries a parse reason only
        // when parsing itself failed.
        Debug::LogError("AdsData: " + source + " is not a JSON object" +
                        (parsed ? std::string() : " (" + failure.Message() + ")"));
        return false;
    }
    struct Member {
        const char* key;
        std::string AdsData::*field;
    };
    static const Member members[] = {
        {"FALLBACK_ADS_ID", &AdsData::FALLBACK_ADS_ID},
        {"inputAds", &AdsData::inputAds},
        {"ads_app_id", &AdsData::ads_app_id},
        {"ads_banner_id", &AdsData::ads_banner_id},
        {"ads_full_video_id", &AdsData::ads_full_video_id},
        {"ads_reward_video_id", &AdsData::ads_reward_video_id},
        {"ads_reward_full_id", &AdsData::ads_reward_full_id},
        {"ads_app_open_ad_id", &AdsData::ads_app_open_ad_id},
        {"fallback_full_video_id", &AdsData::fallback_full_video_id},
        {"fallback_full_reward_id", &AdsData::fallback_full_reward_id},
    };
    for (const Member& m : members) {
        auto it = parsed->find(m.key);
        if (it == parsed->end()) continue;
        // One bad member doesn't stop the rest: a number under ads_banner_id is logged and
        // skipped, the other ids are still applied, and the result is true.
        if (!it->is_string()) {
            Debug::LogError("AdsData: " + source + ": " + m.key + " is not a string; the default stays");
            continue;
        }
        this->*m.field = it->get<std::string>();
    }
    return true;
}

const AdsData& AdsData::GetData() {
    if (ins) return *ins;
    // Stored before the file is read, so a failed read also leaves a record here and later calls
    // don't try again.
    ins = std::make_shared<AdsData>();
    const auto path = files::ContentPath() / (std::string(kResourceName) + ".json");
    std::string reason;
    auto text = files::ReadFileText(path, &reason, kMaxFileBytes);
    if (!text) Debug::LogError("AdsData: " + path.string() + " cannot be read (" + reason + "); the defaults stay");
    else ins->ApplyJson(*text, path.string());
    return *ins;
}

}  // namespace nf
