/*
 * Keeps the banner collection as JSON text under one preference key and a click mark per banner
 * under its own key. Saving a new collection therefore leaves the click marks as they are.
 */
#include "services/ads_banner_cache_storage.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "foundation/common_extensions.hpp"
#include "foundation/json_text.hpp"

namespace nf {

// --- banner cache --------------------------------------------------------------------------------
void AdsBannerCacheStorage::MarkBannerClicked(std::string_view bannerId) {
    SetValue(std::string("BannerClickedKey_").append(bannerId), 1);
}
bool AdsBannerCacheStorage::IsBannerClicked(std::string_view bannerId) {
    return GetValue(std::string("BannerClickedKey_").append(bannerId), 0) > 0;
}

std::unique_ptr<CloudAdsBannerCollection> AdsBannerCacheStorage::LoadBannerCache() {
    std::string text = GetValue("AdsBannersCacheKey", std::string());
    if (text.empty()) return std::make_unique<CachedBannerCollection>();
    auto node = ParseJsonText(text, "AdsBannerCacheStorage: AdsBannersCacheKey");
    auto collection = std::make_unique<CloudAdsBannerCollection>();
    // Short-circuiting keeps FromJson off a null node. A collection that FromJson rejected is
    // dropped, so the caller gets a fresh empty one and never a half-filled one.
    if (!node || !collection->FromJson(*node)) {
        if (node) Debug::LogError("AdsBannerCacheStorage: AdsBannersCacheKey is not a banner collection");
        return std::make_unique<CachedBannerCollection>();
    }
    return collection;
}

void AdsBannerCacheStorage::SaveBannerCache(const CloudAdsBannerCollection& collection) {
    SetValue("AdsBannersCacheKey", CommonExtensions::ToJsonText(collection));
}

IBannerCacheStorage& AdsBannerCacheStorage::Shared() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static AdsBannerCacheStorage storage;
    return storage;
}

}  // namespace nf
