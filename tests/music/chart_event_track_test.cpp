/*
 * Feeds small chart texts to a ChartEventTrack and checks the two lists it builds, then moves the
 * music time forward and back and checks which events reach the dispatcher. Most firing tests go
 * through Fixture, which reads the texts, puts the same listeners into the track and the
 * dispatcher and records the tags that fire. Chart times are milliseconds and become seconds in
 * the track, and an isFired mark on each event keeps later frames from repeating it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.hpp"
#include "music/chart_event_track.hpp"

using nf::music::ChartEventTrack;
using nf::music::ChartEventType;
using nf::music::EventHandler;
using nf::music::NoteEventItem;

namespace {

// A track and a dispatcher whose listeners answer every event of the track and record the
// tags in firing order.
struct Fixture {
    ChartEventTrack track;
    EventHandler dispatcher;
    std::vector<std::string> fired;

    // One listener is made for each distinct pair of tag and side, so events sharing both find the
    // same listener. The round handler captures this, so a Fixture must stay where it is after the
    // call.
    void Prepare(std::optional<std::string> v1, std::optional<std::string> v2, bool convert = false) {
        // Set before reading, because the tags are built during that call.
        track.isConvertEventV1ToV2 = convert;
        track.PrepareListNoteEvents(v1, v2);
        std::set<std::pair<std::string, bool>> seen;
        for (const auto* list : {&track.listNoteEventsData, &track.listNoteEventsDataV2})
            for (const auto& e : *list)
                if (seen.insert({e.noteTag, e.mustHitSection}).second)
                    track.listNoteEvents.push_back(std::make_shared<NoteEventItem>(
                        EventHandler::ID_FOR_ALL_NOTE, e.noteTag, "Lyric", "", "", e.mustHitSection,
                        ChartEventType::DATA_MUSIC_TRIGGER));
        dispatcher.AppendNoteEventListener(track.listNoteEvents);
        dispatcher.roundHandler = [this](NoteEventItem& l) { fired.push_back(l.noteTag.value_or("?")); };
    }
    std::vector<std::string> Frame(float musicTime) {
        fired.clear();
        track.FireDueEvents(musicTime, &dispatcher);
        return fired;
    }
};

using Tags = std::vector<std::string>;

std::string V2(const std::string& events) { return R"({"song": {"events": [)" + events + "]}}"; }
std::string V1(const std::string& sections) { return R"({"song": {"bpm": 100, "notes": [)" + sections + "]}}"; }

}  // namespace

TEST(ChartEventRead, VersionTwoEventsCarryTimeIdSideAndJoinedTag) {
    ChartEventTrack track;
    // Each inner triple becomes its own event: the entry at 1500 gives two, and 250 with its empty
    // list gives none.
    track.PrepareListNoteEvents(std::nullopt, V2(R"([1500, [["N", "A", "B"], ["Lyric", 12.0, true]]], [250, []])"));
    ASSERT_EQ(track.listNoteEventsDataV2.size(), 2u);
    const auto& e = track.listNoteEventsDataV2[0];
    EXPECT_FLOAT_EQ(e.time, 1.5f);
    // A version 2 entry holds no note id and no side, so the reader fills in -1 and true.
    EXPECT_EQ(e.noteID, -1);
    EXPECT_TRUE(e.mustHitSection);
    EXPECT_EQ(e.noteTag, "N-A-B");
    EXPECT_EQ(e.eventName, "N");
    EXPECT_EQ(e.eventData1, "A");
    EXPECT_EQ(e.eventData2, "B");
    EXPECT_FALSE(e.isFired);
    EXPECT_EQ(track.listNoteEventsDataV2[1].noteTag, "Lyric-12-true");  // shortest number text
}

// Plain reading takes the third element alone as the tag, so a and b leave no trace. Conversion
// joins name and values as version 2 does, and an absent value keeps its dash: Hey gives Hey--.
TEST(ChartEventRead, VersionOneTagsWithAndWithoutConversion) {
    struct Case {
        const char* name;
        const char* entry;
        bool convert;
        const char* tag;
    };
    const Case cases[] = {
        {"string element, plain", R"([0, -1, "Hey", "a", "b"])", false, "Hey"},
        {"string element, converted, values absent", R"([0, -1, "Hey"])", true, "Hey--"},
        {"converted, all values", R"([0, -1, "Hey", "1", 2])", true, "Hey-1-2"},
        {"number element, plain", R"([0, 2, 150.0])", false, "150"},
        {"number element with fraction", R"([0, 2, 0.75])", false, "0.75"},
        {"absent element, plain", R"([0, 2])", false, ""},
        {"object element, plain: quotes removed", R"([0, 2, {"k": "v"}])", false, "{k:v}"},
    };
    for (const auto& c : cases) {
        ChartEventTrack track;
        track.isConvertEventV1ToV2 = c.convert;
        track.PrepareListNoteEvents(V1(std::string(R"({"mustHitSection": true, "sectionNotes": [)") + c.entry + "]}"),
                                    std::nullopt);
        ASSERT_EQ(track.listNoteEventsData.size(), 1u) << c.name;
        EXPECT_EQ(track.listNoteEventsData[0].noteTag, c.tag) << c.name;
    }
}

TEST(ChartEventRead, VersionOneSectionsEntriesAndSides) {
    ChartEventTrack track;
    track.PrepareListNoteEvents(V1(R"(
        {"mustHitSection": true, "sectionNotes": []},
        {"mustHitSection": false, "sectionNotes": [[2500, 3, 0.5], ["4000", "1.9", "x"]]},
        {"sectionNotes": [[100, -1, "E"]]},
        {"mustHitSection": "yes"})"),
                                std::nullopt);
    ASSERT_EQ(track.listNoteEventsData.size(), 3u);  // the empty section is skipped
    EXPECT_FLOAT_EQ(track.listNoteEventsData[0].time, 2.5f);
    EXPECT_EQ(track.listNoteEventsData[0].noteID, 3);
    EXPECT_FALSE(track.listNoteEventsData[0].mustHitSection);
    EXPECT_FLOAT_EQ(track.listNoteEventsData[1].time, 4.0f);  // number from text
    // The text 1.9 is cut to 1, not rounded to 2.
    EXPECT_EQ(track.listNoteEventsData[1].noteID, 1);
    EXPECT_FALSE(track.listNoteEventsData[2].mustHitSection);  // missing flag
}

// Version 1 is parsed first and an error there ends the call, so even a valid version 2 text adds
// nothing. An error in version 2 comes later and leaves the version 1 list filled. Missing keys,
// values that are not lists and absent texts give empty lists without a logged error.
TEST(ChartEventRead, BrokenOrMissingTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> v1, v2;
        size_t n1, n2;
        bool error;
    };
    const Case cases[] = {
        {"broken v1 stops before v2", std::string("{nope"), V2(R"([1, [["a","b","c"]]])"), 0, 0, true},
        {"broken v2 keeps v1", V1(R"({"sectionNotes": [[1, 1]]})"), std::string("[}"), 1, 0, true},
        {"no song key", std::string("{}"), std::string(R"({"other": 1})"), 0, 0, false},
        {"notes not a list", std::string(R"({"song": {"notes": 5}})"), std::string(R"({"song": {"events": {}}})"), 0,
         0, false},
        {"no texts", std::nullopt, std::nullopt, 0, 0, false},
    };
    for (const auto& c : cases) {
        nf::LogCapture log;
        ChartEventTrack track;
        track.PrepareListNoteEvents(c.v1, c.v2);
        EXPECT_EQ(track.listNoteEventsData.size(), c.n1) << c.name;
        EXPECT_EQ(track.listNoteEventsDataV2.size(), c.n2) << c.name;
        EXPECT_EQ(log.contains("Chart events:"), c.error) << c.name;
    }
}

TEST(ChartEventFire, DueEventsFireOnceStrictlyAfterTheirTimeInListOrder) {
    Fixture f;
    f.Prepare(V1(R"({"mustHitSection": true, "sectionNotes": [[0, -1, "zero"], [1000, -1, "late"],
                                                              [500, -1, "early"], [1000, -1, "v1same"]]})"),
              V2(R"([1000, [["v2same", "", ""]]])"));
    EXPECT_EQ(f.Frame(0.0f), Tags{});         // time 0 is not above 0
    EXPECT_EQ(f.Frame(0.01f), Tags{"zero"});  // first frame above it
    EXPECT_EQ(f.Frame(0.4f), Tags{});
    // Placed after a later one in the file but due in the same frame: file order, and the
    // version 1 event of the same time before the version 2 one.
    EXPECT_EQ(f.Frame(1.2f), (Tags{"late", "early", "v1same", "v2same--"}));
    EXPECT_EQ(f.Frame(2.0f), Tags{});
    // A rewind (revival) does not fire them again.
    EXPECT_EQ(f.Frame(0.3f), Tags{});
    // 1.5 is above all five event times again, so the empty result rests on the fired marks, which
    // the rewind to 0.3 did not reset.
    EXPECT_EQ(f.Frame(1.5f), Tags{});
}

// Skip and fire both compare strictly, so no event falls between them: b at 2.0 is not below the
// target and stays unmarked, is not yet due at 2.0, and fires at 2.01.
TEST(ChartEventFire, SkipMarksOnlyEventsStrictlyBeforeTheTarget) {
    Fixture f;
    f.Prepare(V1(R"({"mustHitSection": true, "sectionNotes": [[1000, -1, "a"], [2000, -1, "b"], [3000, -1, "c"]]})"),
              std::nullopt);
    f.track.SkipEventToTime(2.0f);
    EXPECT_TRUE(f.track.listNoteEventsData[0].isFired);
    EXPECT_FALSE(f.track.listNoteEventsData[1].isFired);  // equal to the target: kept
    EXPECT_EQ(f.Frame(2.0f), Tags{});
    EXPECT_EQ(f.Frame(2.01f), Tags{"b"});
    EXPECT_EQ(f.Frame(3.5f), Tags{"c"});
}

// Without a dispatcher, or with an empty listNoteEvents on the track, FireDueEvents returns 0 and
// leaves the marks alone, so due events wait for a later call instead of being lost.
TEST(ChartEventFire, WaitsWithoutDispatcherOrOwnListeners) {
    Fixture f;
    f.Prepare(std::nullopt, V2(R"([100, [["x", "1", "2"]]])"));
    EXPECT_EQ(f.track.FireDueEvents(5.0f, nullptr), 0);
    EXPECT_FALSE(f.track.listNoteEventsDataV2[0].isFired);  // not marked while waiting

    // A stage without listeners of its own fires nothing, even if the dispatcher has some.
    ChartEventTrack bare;
    // The dispatcher of f does hold a listener for x-1-2, so the empty listNoteEvents of bare is
    // what stops the event.
    bare.PrepareListNoteEvents(std::nullopt, V2(R"([100, [["x", "1", "2"]]])"));
    EXPECT_EQ(bare.FireDueEvents(5.0f, &f.dispatcher), 0);
    EXPECT_FALSE(bare.listNoteEventsDataV2[0].isFired);
    EXPECT_TRUE(f.fired.empty());

    EXPECT_EQ(f.Frame(5.0f), Tags{"x-1-2"});
}

TEST(ChartEventFire, EventWithoutMatchingListenerStillCountsAsFired) {
    Fixture f;
    f.Prepare(std::nullopt, V2(R"([100, [["x", "1", "2"]]])"));
    // Added after Prepare built the listeners, so none of them has this tag.
    f.track.listNoteEventsDataV2.push_back({-1, "unheard", "", "", "", 0.05f, true});
    // The count is of events marked, not of listeners that answered: 2 here with a single recorded
    // tag.
    EXPECT_EQ(f.track.FireDueEvents(1.0f, &f.dispatcher), 2);
    EXPECT_TRUE(f.track.listNoteEventsDataV2[1].isFired);
    EXPECT_EQ(f.fired, Tags{"x-1-2"});
}

TEST(ChartEventFire, DispatchedDataCarriesIdTagAndSide) {
    ChartEventTrack track;
    EventHandler dispatcher;
    track.PrepareListNoteEvents(V1(R"({"mustHitSection": false, "sectionNotes": [[10, 7, "Hey"]]})"), std::nullopt);
    // Only a listener for id 7, tag Hey and side false answers.
    auto wrongSide = std::make_shared<NoteEventItem>(7, "Hey", "Lyric", "", "", true, ChartEventType::DATA_MUSIC_TRIGGER);
    auto wrongId = std::make_shared<NoteEventItem>(8, "Hey", "Lyric", "", "", false, ChartEventType::DATA_MUSIC_TRIGGER);
    auto right = std::make_shared<NoteEventItem>(7, "Hey", "Lyric", "", "", false, ChartEventType::DATA_MUSIC_TRIGGER);
    // The matching listener stands last because the first match wins: if side or id were ignored,
    // one of the two before it would answer.
    track.listNoteEvents = {wrongSide, wrongId, right};
    dispatcher.AppendNoteEventListener(track.listNoteEvents);
    NoteEventItem* got = nullptr;
    dispatcher.roundHandler = [&](NoteEventItem& l) { got = &l; };
    track.FireDueEvents(1.0f, &dispatcher);
    EXPECT_EQ(got, right.get());
}
