#pragma once
// The cross-promotion banner collection as the banner cache stores it: only its three
// serialized fields so far. Banner records stay JSON nodes until the services code
// defines them.
#include <memory>
#include <string>
#include <vector>

#include "foundation/common_extensions.hpp"
#include "foundation/json_text.hpp"

namespace nf {

class CloudAdsBannerCollection : public IJsonRecord {
public:
    std::vector<JsonNode> banners;
    std::vector<std::string> bannerOrders;
    std::string savedDate;

    virtual ~CloudAdsBannerCollection() = default;
    virtual bool IsCached() const { return false; }

    OrderedJsonNode ToJson() const override;
    // Reads the fields present in node (missing ones keep their defaults); false when the
    // node is not an object or a field has the wrong kind.
    bool FromJson(const JsonNode& node);
};

// The empty collection the cache hands out when nothing is cached.
class CachedBannerCollection : public CloudAdsBannerCollection {
public:
    bool IsCached() const override { return true; }
};

}  // namespace nf
