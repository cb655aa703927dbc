#pragma once
// Readers of the authored activity assets in content/Activity/:
//   Filters.json       {"filters": [{"id": "...", "kind": "ScoreFilter", "score": 500, "compareModes": 2}, ...]}
//   Achievements.json  {"achievements": [{"id", "kind", "icon", "title", "content", "filters": [ids], ...}]}
//   Challenges.json    {"tasks": [{"id", "title", "songFilter": id, "difficultMode", "filters": [ids]}],
//                       "nodes": [{"id", "kind", "tasks": [ids], "next": [ids]}], "start": id}
//   Events/<id>.json   a song list whose "eventData" is the live event
// Filters, tasks and nodes refer to each other by id, so one filter object is shared by every
// achievement that lists it.
//
// Bad input never stops the load: malformed JSON, an unknown kind, an out-of-range enum, a
// dangling or looping reference, an id unsafe as a key: each is logged with the file and the
// field ("Activity/Filters.json: filters[3].kind: unknown filter kind \"Foo\"; skipped"), the
// entry is skipped and the rest loads. A road map whose nodes loop is refused whole.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "activity/achievements.hpp"
#include "activity/challenge.hpp"
#include "activity/live_event.hpp"
#include "foundation/song.hpp"

namespace nf {

struct FilterCatalogue {
    std::map<std::string, FilterPtr> byId;
    FilterPtr Find(const std::string& id) const;
};

struct ChallengeAssets {
    std::map<std::string, ChallengeAchievementPtr> tasks;
    std::map<std::string, ChallengePtr> nodes;
    ChallengeRoadMap roadMap;
};

struct EventAsset {
    SongData songs;
    EventData event;
};

// References are followed at most this deep (a chain of countable filters).
inline constexpr int kMaxReferenceDepth = 16;

FilterCatalogue ReadFilterCatalogue(std::string_view text, const std::string& label);
std::shared_ptr<AchievementCollection> ReadAchievementCollection(std::string_view text, const std::string& label,
                                                                 const FilterCatalogue& filters);
ChallengeAssets ReadChallengeAssets(std::string_view text, const std::string& label, const FilterCatalogue& filters);
std::optional<EventAsset> ReadEventAsset(std::string_view text, const std::string& label);

// True for an id that may become part of a preference key: letters, digits, '-', '_', '.'.
bool IsSafeActivityId(std::string_view id);

// The game's assets, read from the content folder on first use and kept for the run.
class ActivityAssets {
public:
    static constexpr const char* kFiltersFile = "Activity/Filters.json";
    static constexpr const char* kAchievementsFile = "Activity/Achievements.json";
    static constexpr const char* kChallengesFile = "Activity/Challenges.json";
    static constexpr const char* kEventsFolder = "Activity/Events/";

    static const FilterCatalogue& Filters();
    static std::shared_ptr<AchievementCollection> Achievements();
    static const ChallengeAssets& Challenges();
    // The event asset of that id ("Activity/Events/<id>.json"); none (logged) when missing.
    static std::optional<EventAsset> Event(const std::string& eventId);
};

}  // namespace nf
