#pragma once
// The advert settings: the unit ids of the main network and the placements of the second
// network, read once from the resource "AndroidAdsData" (a JSON object in the content folder;
// the shipped file carries dummy ids). A missing or broken file logs its name and the reason
// and the record's defaults stay.
#include <memory>
#include <string>

namespace nf {

struct MappingKey {
    std::string key;
    std::string notKey;
    std::string mappingKey;
};

struct AdsData {
    static constexpr const char* kResourceName = "AndroidAdsData";
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    std::string FALLBACK_ADS_ID = "0000000";
    std::string inputAds;
    MappingKey mapping_ads_banner_id, mapping_ads_full_video_id, mapping_ads_reward_video_id,
        mapping_ads_reward_full_id, mapping_ads_app_open_ad_id;
    std::string ads_app_id;
    std::string ads_banner_id;
    std::string ads_full_video_id;
    std::string ads_reward_video_id;
    std::string ads_reward_full_id;
    std::string ads_app_open_ad_id;
    std::string fallback_full_video_id = "video";
    std::string fallback_full_reward_id = "rewardedVideo";

    // Loads on first use and keeps the record in ins; later calls return the same record.
    static const AdsData& GetData();
    static inline std::shared_ptr<AdsData> ins;

    // Reads the members of a JSON object text; false (logged with `source`) when it is none.
    bool ApplyJson(const std::string& text, const std::string& source);
};

}  // namespace nf
