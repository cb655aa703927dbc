// The asset readers: the game's own assets load whole; each kind of bad input is logged with
// the file and the field, its entry is skipped and the rest loads.
#include "activity/activity_assets.hpp"
#include "activity_fixture.hpp"

namespace nf::test {
namespace {

// Loads the game's assets through ActivityAssets, then hands small JSON texts to the reader
// functions directly. Filters are read first, because achievements and challenges refer to them by
// id and are resolved against that catalogue. The second argument of a reader is the label that
// starts its log lines, so a test can check which file and field was reported. The table tests
// clear the log before each row, so a message can only come from the row being run.
class ActivityAssetsTest : public ActivityTest {};

TEST_F(ActivityAssetsTest, TheGamesAssetsLoadWholeAndShareTheirFilters) {
    const FilterCatalogue& filters = ActivityAssets::Filters();
    // The totals here and below describe the shipped assets, so adding or removing an entry there
    // means changing the number here.
    EXPECT_EQ(filters.byId.size(), 19u);
    std::shared_ptr<AchievementCollection> achievements = ActivityAssets::Achievements();
    EXPECT_EQ(achievements->allAchievements.size(), 12u);
    const ChallengeAssets& challenges = ActivityAssets::Challenges();
    EXPECT_EQ(challenges.tasks.size(), 4u);
    EXPECT_EQ(challenges.nodes.size(), 5u);
    ASSERT_TRUE(challenges.roadMap.StartChallenge());
    EXPECT_EQ(challenges.roadMap.StartChallenge()->Id(), "opening");
    // One filter object behind every use.
    auto story = filters.Find("story-mode");
    // Find returns the base filter type. The cast gives null if the entry is missing or is no
    // longer a countable kind, which the assertion catches before the pointer is used.
    auto counter = std::dynamic_pointer_cast<BaseCountableFilter>(filters.Find("five-story-rounds"));
    ASSERT_TRUE(counter);
    // Compares pointers, not contents. The counter must refer to the very object the catalogue
    // holds, otherwise state kept in a filter would be split between copies.
    EXPECT_EQ(counter->targets.front(), story);
    EXPECT_EQ(challenges.tasks.at("reach-500")->filters.front(), filters.Find("score-over-500"));
    EXPECT_EQ(challenges.nodes.at("warm-up")->NextChallenges().size(), 2u);
    EXPECT_EQ(challenges.nodes.at("warm-up")->ChallengeAchievements().size(), 2u);
    EXPECT_TRUE(dynamic_cast<EmptyChallenge*>(challenges.nodes.at("breakwater").get()));
    // Entries that are skipped could still leave plausible totals, so no line at error level is
    // accepted either. A failure prints the offending text.
    for (const auto& line : h->log.entries()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ActivityAssetsTest, BadInputIsLoggedWithTheFileAndFieldAndSkipped) {
    struct Case {
        const char* name;
        const char* filters;        // the Filters.json text
        const char* achievements;   // the Achievements.json text ("" = none)
        const char* challenges;     // the Challenges.json text ("" = none)
        // Listed in the order of the catalogue's ids, not of the text: the row that defines "w"
        // before "m" expects m, w.
        std::vector<std::string> loadedFilters;
        // This count and the next are compared only when the row has a text for that reader, so a
        // 0 beside an empty text is not checked.
        size_t achievementCount;
        size_t nodeCount;
        // Just one expected message. When a row holds several bad entries, the others show only in
        // what was loaded.
        const char* log;
    };
    // References are handled differently by owner. An achievement with one unknown filter is
    // dropped whole: "y" names "s" and "gone" and does not load, so only "z" counts. A challenge
    // node stays and loses just the bad references. A loop takes out every filter on it, here a
    // and b, while the unrelated "s" stays. A road map that loops leaves no nodes at all, although
    // the song filter it used still loads.
    const Case cases[] = {
        {"malformed JSON", "{\"filters\": [", "", "", {}, 0, 0, "f.json: malformed JSON at line 1"},
        {"not a record at the top", "[1, 2]", "", "", {}, 0, 0, "f.json: expected a record at the top"},
        {"an unknown filter kind",
         R"({"filters": [{"id": "a", "kind": "Foo"}, {"id": "b", "kind": "ScoreFilter", "score": 5}]})", "", "", {"b"}, 0, 0,
         "f.json: filters[0].kind: unknown filter kind \"Foo\"; skipped"},
        {"an out-of-range enum",
         R"({"filters": [{"id": "a", "kind": "ScoreFilter", "compareModes": 7}, {"id": "m", "kind": "GameModeFilter", "gameMode": 8}, {"id": "d", "kind": "PlayAtDayOfWeekFilter", "dayOfWeek": 7}]})",
         "", "", {}, 0, 0, "f.json: filters[0].compareModes: 7 is not one of 0..2"},
        {"a wrong value kind",
         R"({"filters": [{"id": "a", "kind": "ScoreFilter", "score": "lots"}, {"id": "b", "kind": "ScoreFilter", "score": 1e20}]})",
         "", "", {}, 0, 0, "f.json: filters[0].score: expected a whole number in the int range"},
        {"an id unsafe as a key",
         R"({"filters": [{"id": "../x", "kind": "ScoreFilter"}, {"id": "", "kind": "ScoreFilter"}, {"id": "ok", "kind": "ScoreFilter"}]})",
         "", "", {"ok"}, 0, 0, "f.json: filters[0].id: \"../x\" is not a safe id; skipped"},
        {"a dangling reference",
         R"({"filters": [{"id": "c", "kind": "VolatineCountableFilter", "targets": ["nowhere"]}]})", "", "", {}, 0, 0,
         "f.json: filters[0].targets[0]: refers to the unknown filter \"nowhere\""},
        {"a looping reference",
         R"({"filters": [{"id": "a", "kind": "NoneVolatineCountableFilter", "targets": ["b"]}, {"id": "b", "kind": "VolatineCountableFilter", "targets": ["a"]}, {"id": "s", "kind": "ScoreFilter"}]})",
         "", "", {"s"}, 0, 0, "the reference to \"a\" loops"},
        {"a story week filter with a wrong kind of reference",
         R"({"filters": [{"id": "w", "kind": "ScoreFilter"}, {"id": "m", "kind": "MissFilter"}, {"id": "sw", "kind": "StoryModeWeekFilter", "weekFilter": "w", "missFilter": "m"}]})",
         "", "", {"m", "w"}, 0, 0, "filter \"sw\" needs a WeekFilter and a MissFilter; skipped"},
        {"an achievement of an unknown kind or with a dangling filter",
         R"({"filters": [{"id": "s", "kind": "ScoreFilter"}]})",
         R"({"achievements": [{"id": "x", "kind": "Shiny"}, {"id": "y", "kind": "GeneralAchievement", "filters": ["s", "gone"]}, {"id": "z", "kind": "HiddenAchievement", "filters": ["s"]}, 5]})",
         "", {"s"}, 1, 0, "a.json: achievements[1].filters[1]: refers to the unknown filter \"gone\""},
        {"an achievement id unsafe as a key",
         R"({"filters": []})", R"({"achievements": [{"id": "a b", "kind": "GeneralAchievement"}, {"id": "ok", "kind": "GeneralAchievement", "title": 3}]})",
         "", {}, 0, 0, "a.json: achievements[0].id: \"a b\" is not a safe, unique id; skipped"},
        {"a looping road map is refused",
         R"({"filters": [{"id": "song", "kind": "SongFilter"}]})", "",
         R"({"tasks": [{"id": "t", "songFilter": "song"}], "nodes": [{"id": "a", "tasks": ["t"], "next": ["b"]}, {"id": "b", "next": ["a"]}], "start": "a"})",
         {"song"}, 0, 0, "c.json: nodes: the road map loops at"},
        {"a task without its song, a node of an unknown kind, a dangling next",
         R"({"filters": [{"id": "song", "kind": "SongFilter"}, {"id": "s", "kind": "ScoreFilter"}]})", "",
         R"({"tasks": [{"id": "t", "songFilter": "s"}, {"id": "u", "songFilter": "song", "difficultMode": 3}, {"id": "v", "songFilter": "song"}], "nodes": [{"id": "a", "tasks": ["t", "v"], "next": ["gone", null, "c"]}, {"id": "b", "kind": "Odd"}, {"id": "c"}], "start": "a"})",
         {"s", "song"}, 0, 2, "c.json: tasks[0].songFilter: refers to no SongFilter \"s\"; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message logged by an earlier row could satisfy the check of a later one.
        h->log.clear();
        FilterCatalogue filters = ReadFilterCatalogue(c.filters, "f.json");
        std::vector<std::string> ids;
        for (const auto& [id, f] : filters.byId) ids.push_back(id);
        EXPECT_EQ(ids, c.loadedFilters);
        // Tests the first character, so an empty string means that the row has no such text and
        // the reader is not called.
        if (*c.achievements) {
            EXPECT_EQ(ReadAchievementCollection(c.achievements, "a.json", filters)->allAchievements.size(),
                      c.achievementCount);
        }
        if (*c.challenges) {
            ChallengeAssets assets = ReadChallengeAssets(c.challenges, "c.json", filters);
            EXPECT_EQ(assets.nodes.size(), c.nodeCount);
            // Only the last row expects nodes, and the numbers below belong to it. Node "a" lists
            // the next nodes gone, null and c, and keeps c. Of its tasks t and v it keeps v,
            // because t names a score filter where a song filter is required. A new row with nodes
            // would have to fit these numbers too.
            if (c.nodeCount) {
                ASSERT_TRUE(assets.roadMap.StartChallenge());
                EXPECT_EQ(assets.roadMap.StartChallenge()->NextChallenges().size(), 1u);
                EXPECT_EQ(assets.roadMap.StartChallenge()->ChallengeAchievements().size(), 1u);
            }
        }
        EXPECT_TRUE(h->log.contains(c.log));
        // Prints the whole log on a mismatch, since a failed text search alone does not show what
        // was written instead.
        if (!h->log.contains(c.log))
            for (const auto& line : h->log.texts()) ADD_FAILURE() << line;
    }
}

TEST_F(ActivityAssetsTest, EventAssetsRefuseUnsafeIdsAndNameMissingWeeks) {
    struct Case {
        const char* name;
        const char* text;
        // Whether an event comes back at all. Bad entries inside a usable event are dropped
        // without refusing the event.
        bool loads;
        size_t rewards;
        const char* log;
    };
    // The third row has songs in weeks 0 and 1, but both settings carry index 0, so week 1 is
    // reported. Of its four rewards one is kept: the type 9, the id with a semicolon and the bare
    // string are dropped.
    const Case cases[] = {
        {"an id unsafe as a scene name", R"({"listSong": [], "eventData": {"eventId": "note up/2"}})", false, 0,
         "e.json: eventData.eventId: \"note up/2\" is not a safe key or scene name; the event is skipped"},
        {"no event record", R"({"listSong": []})", false, 0, "e.json: eventData: expected a record"},
        {"a week without a setting and bad rewards",
         R"({"listSong": [{"id": "s", "week": 0}, {"id": "s", "week": 1}], "eventData": {"eventId": "ev",
             "listWeekSetting": [{"index": 0, "hardMode": 5}, {"index": 0}],
             "listEventReward": [{"weekIndex": 0, "rewardType": 9, "rewardId": "a"}, {"weekIndex": 0, "rewardId": "a;b"}, {"weekIndex": 0, "rewardId": "ok"}, "x"]}})",
         true, 1, "e.json: eventData.listWeekSetting: week 1 has no setting"},
        {"malformed", "{", false, 0, "e.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->log.clear();
        std::optional<EventAsset> asset = ReadEventAsset(c.text, "e.json");
        EXPECT_EQ(asset.has_value(), c.loads);
        // A refused event has no value to look into, so the reward number of such a row is not
        // used.
        if (asset) {
            EXPECT_EQ(asset->event.listEventReward.size(), c.rewards);
        }
        EXPECT_TRUE(h->log.contains(c.log));
    }
    // An id that climbs out of its folder and one that names no event both give an empty result
    // instead of an exception.
    EXPECT_FALSE(ActivityAssets::Event("../Filters"));
    EXPECT_FALSE(ActivityAssets::Event("no-such-event"));
}

}  // namespace
}  // namespace nf::test
