#pragma once
// The backend's banner list: {"list": [{"gameId", "adsId", "url", "imageUrl", "bgUrl", "text",
// "week"}, ...]}, every field a text, an absent or non-text field read as absent.
// Readers are bounded: an answer over kMaxListBytes, no JSON object, or a "list" that is no
// array gives no list (logged with the source); entries that are no objects, and entries past
// kMaxEntries, are skipped with one log line.
#include <optional>
#include <string>
#include <vector>

namespace nf {

struct BannerData {
    std::optional<std::string> gameId, adsId, url, imageUrl, bgUrl, text, week;
    static std::string Or(const std::optional<std::string>& v) { return v ? *v : std::string(); }
};

struct BannerDataList {
    static constexpr size_t kMaxListBytes = 256 * 1024;
    static constexpr size_t kMaxEntries = 500;
    std::optional<std::vector<BannerData>> list;

    static std::optional<BannerDataList> Parse(const std::string& text, const std::string& source);
};

// The time service's answer {"year", "month", "day"}: nullopt unless all three are whole
// numbers in range (month 1..12, day 1..31).
struct TimeData {
    int year = 0, month = 0, day = 0;
    static std::optional<TimeData> Parse(const std::string& text);
};

}  // namespace nf
