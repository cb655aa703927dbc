/*
 * Checks how banner clicks and the banner collection are kept in PlayerPrefs, and what a load
 * gives when nothing usable is stored. The tests also read and write the keys directly, which
 * fixes the key names and the stored text that saved data depends on.
 */
#include "engine/core/log.hpp"
#include "services/ads_banner_cache_storage.hpp"
#include "support/prefs_fixture.hpp"

namespace nf::test {
namespace {

using AdsBannerCacheStorageTest = FreshPrefsTest;

TEST_F(AdsBannerCacheStorageTest, ClickedFlagCountsAnyPositiveValue) {
    AdsBannerCacheStorage b;
    PlayerPrefs::SetInt("BannerClickedKey_ban", 2);
    EXPECT_TRUE(b.IsBannerClicked("ban"));
    EXPECT_FALSE(b.IsBannerClicked("other"));
    b.MarkBannerClicked("other");
    EXPECT_TRUE(b.IsBannerClicked("other"));
    EXPECT_EQ(&AdsBannerCacheStorage::Shared(), &AdsBannerCacheStorage::Shared());
}

TEST_F(AdsBannerCacheStorageTest, CacheRoundTripAndUnreadableCache) {
    AdsBannerCacheStorage s;
    auto empty = s.LoadBannerCache();
    ASSERT_TRUE(empty);
    // True here goes with an empty collection, and the saved one read back below gives false.
    // Callers must not take true to mean that stored banners were found.
    EXPECT_TRUE(empty->IsCached());
    EXPECT_TRUE(empty->banners.empty());

    CloudAdsBannerCollection c;
    c.banners.push_back(JsonNode{{"id", "b1"}});
    c.bannerOrders = {"b1"};
    c.savedDate = "12/30/2026 05:00";
    s.SaveBanners(c);
    EXPECT_EQ(PlayerPrefs::GetString("AdsBannersCacheKey"),
              "{\"banners\":[{\"id\":\"b1\"}],\"bannerOrders\":[\"b1\"],\"savedDate\":\"12/30/2026 05:00\"}");
    auto back = s.LoadBanners();
    EXPECT_FALSE(back->IsCached());
    EXPECT_EQ(back->bannerOrders, c.bannerOrders);
    EXPECT_EQ(back->savedDate, c.savedDate);
    EXPECT_EQ(back->banners, c.banners);

    // A cache that cannot be read is logged and treated as empty, never raised.
    LogCapture log;
    PlayerPrefs::SetString("AdsBannersCacheKey", "{\"banners\": [");
    std::unique_ptr<CloudAdsBannerCollection> broken;
    EXPECT_NO_THROW(broken = s.LoadBannerCache());
    EXPECT_TRUE(broken->IsCached());
    EXPECT_TRUE(log.contains("AdsBannerCacheStorage: AdsBannersCacheKey: stored text is not valid JSON"));
    // This text is valid JSON but banners is not a list, so it passes the parser and has to be
    // caught by the shape check, which logs its own message.
    PlayerPrefs::SetString("AdsBannersCacheKey", "{\"banners\": 5}");
    EXPECT_TRUE(s.LoadBannerCache()->IsCached());
    EXPECT_TRUE(log.contains("AdsBannersCacheKey is not a banner collection"));
}

}  // namespace
}  // namespace nf::test
