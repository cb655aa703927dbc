/*
 * Turns untrusted JSON text into banner entries and calendar dates. Both parsers check the size
 * before parsing and then require an object at the top. Banner problems are logged with their
 * source, while a bad date just gives nullopt, on which the click counter falls back to the device
 * clock.
 */
#include "services/banner_data.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"

namespace nf {

namespace {
std::optional<std::string> Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

std::optional<BannerDataList> BannerDataList::Parse(const std::string& text, const std::string& source) {
    if (text.size() > kMaxListBytes) {
        Debug::LogError("Banner list from " + source + " is over " + std::to_string(kMaxListBytes) + " bytes; ignored");
        return std::nullopt;
    }
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(text, failure);
    if (!parsed || !parsed->is_object()) {
        Debug::LogError("Banner list from " + source + " is not a JSON object" +
                        (parsed ? std::string() : " (" + failure.Message() + ")"));
        return std::nullopt;
    }
    BannerDataList out;
    auto list = parsed->find("list");
    // A missing or null "list" is a valid answer with list unset, unlike nullopt for unreadable
    // text. An empty array gives a list that is present but empty.
    if (list == parsed->end() || list->is_null()) return out;
    if (!list->is_array()) {
        Debug::LogError("Banner list from " + source + ": \"list\" is not an array; ignored");
        return std::nullopt;
    }
    out.list.emplace();
    size_t skipped = 0;
    for (const auto& e : *list) {
        // The cap counts entries kept, not positions: 503 objects give 500 entries and 3 skipped,
        // and non-objects in between use up no room.
        if (!e.is_object() || out.list->size() >= kMaxEntries) {
            ++skipped;
            continue;
        }
        out.list->push_back({Text(e, "gameId"), Text(e, "adsId"), Text(e, "url"), Text(e, "imageUrl"),
                             Text(e, "bgUrl"), Text(e, "text"), Text(e, "week")});
    }
    if (skipped)
        Debug::LogWarning("Banner list from " + source + ": " + std::to_string(skipped) +
                          " entries skipped (not objects, or past " + std::to_string(kMaxEntries) + ")");
    return out;
}

std::optional<TimeData> TimeData::Parse(const std::string& text) {
    if (text.size() > BannerDataList::kMaxListBytes) return std::nullopt;
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(text, failure);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    auto num = [&](const char* key, int lo, int hi) -> std::optional<int> {
        auto it = parsed->find(key);
        if (it == parsed->end() || !it->is_number_integer()) return std::nullopt;
        // The range is checked on the wide value, before narrowing: 4294967297 is refused as a
        // month instead of possibly wrapping to 1.
        const auto v = it->get<long long>();
        if (v < lo || v > hi) return std::nullopt;
        return static_cast<int>(v);
    };
    // Each part is checked alone, so day 31 passes with month 2.
    auto y = num("year", 1, 9999), m = num("month", 1, 12), d = num("day", 1, 31);
    if (!y || !m || !d) return std::nullopt;
    return TimeData{*y, *m, *d};
}

}  // namespace nf
