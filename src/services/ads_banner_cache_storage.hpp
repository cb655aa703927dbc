#pragma once
// The cross-promotion banners cached in the player preferences, and which were clicked.
#include <memory>
#include <string_view>

#include "foundation/prefs_storage.hpp"
#include "services/cloud_ads_banner_collection.hpp"

namespace nf {

// --- cross-promotion banner cache -----------------------------------------------------------
class IBannerCacheStorage : public virtual IKeyValueStorage {
public:
    virtual void MarkBannerClicked(std::string_view bannerId) = 0;
    virtual bool IsBannerClicked(std::string_view bannerId) = 0;
    // A new empty CachedBannerCollection when nothing (or nothing readable) is cached.
    virtual std::unique_ptr<CloudAdsBannerCollection> LoadBannerCache() = 0;
    virtual void SaveBannerCache(const CloudAdsBannerCollection& collection) = 0;

    std::unique_ptr<CloudAdsBannerCollection> LoadBanners() { return LoadBannerCache(); }
    void SaveBanners(const CloudAdsBannerCollection& collection) { SaveBannerCache(collection); }
};
using IAdsBannerCache = IBannerCacheStorage;

class AdsBannerCacheStorage : public PrefsStorage, public IBannerCacheStorage {
public:
    void MarkBannerClicked(std::string_view bannerId) override;
    bool IsBannerClicked(std::string_view bannerId) override;
    std::unique_ptr<CloudAdsBannerCollection> LoadBannerCache() override;
    void SaveBannerCache(const CloudAdsBannerCollection& collection) override;
    void DeleteValue(std::string_view key) override { PrefsStorage::DeleteValue(key); }

    // The one banner cache of the app.
    static IBannerCacheStorage& Shared();
};

}  // namespace nf
