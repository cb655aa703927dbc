/*
 * Converts the banner collection to and from the JSON form in which it is cached.
 */
#include "services/cloud_ads_banner_collection.hpp"

namespace nf {

OrderedJsonNode CloudAdsBannerCollection::ToJson() const {
    OrderedJsonNode node = OrderedJsonNode::object();
    node["banners"] = OrderedJsonNode::array();
    // The records go through text because the output uses the ordered node type, while they are
    // held as JsonNode.
    for (const JsonNode& b : banners) node["banners"].push_back(OrderedJsonNode::parse(DumpJsonText(b)));
    node["bannerOrders"] = bannerOrders;
    node["savedDate"] = savedDate;
    return node;
}

// Fields are stored as they are read, so a false result can leave earlier ones already replaced; a
// caller should then discard the object.
bool CloudAdsBannerCollection::FromJson(const JsonNode& node) {
    if (!node.is_object()) return false;
    if (auto it = node.find("banners"); it != node.end()) {
        if (!it->is_array()) return false;
        banners.assign(it->begin(), it->end());
    }
    if (auto it = node.find("bannerOrders"); it != node.end()) {
        if (!it->is_array()) return false;
        bannerOrders.clear();
        for (const auto& o : *it) {
            if (!o.is_string()) return false;
            bannerOrders.push_back(o.get<std::string>());
        }
    }
    if (auto it = node.find("savedDate"); it != node.end()) {
        if (!it->is_string()) return false;
        savedDate = it->get<std::string>();
    }
    return true;
}

}  // namespace nf
