/*
 * Checks how chart notes are rewritten, dropped or given a template before they are spawned. A
 * note is described by id, tag and side; ApplyNoteMapping looks for the first fitting rule, in the
 * run-time list before the asset's list, and returns the changed note or marks it dropped.
 * Template lookup uses the same id, tag and side matching on a separate list. The remaining tests
 * cover merging rules at run time, reading them from JSON and choosing sprites by lane.
 */
#include <gtest/gtest.h>

#include "music/chart_event.hpp"
#include "music/note_mapping.hpp"

using nf::music::ApplyNoteMapping;
using nf::music::NoteMappingData;
using nf::music::NoteMappingItem;
using nf::music::NoteMappingTemplate;

namespace {
// Takes what a rule matches first and what it produces second, while the struct interleaves the
// two. The braces fill fields by position, so reordering the struct's integers would still compile
// and quietly swap their meaning. As the cases show, type 0 fits both sides and 1 only side false;
// mapping type 0 keeps the side, 1 sets it to false, 2 sets it to true and -1 drops the note.
NoteMappingItem Rule(int id, const char* tag, int type, int mappingId, const char* mappingTag, int mappingType) {
    return {id, mappingId, tag, mappingTag, type, mappingType};
}
}  // namespace

// Order decides: note 3 "spike" on side true fails the first rule, reaches the second and becomes
// 8 "both" on side false. An id of -2 matches any id, and as a mapping id it keeps the note's own,
// so 9 stays 9. Tags are compared with case, so "Spike" finds no rule, and the catch-all does not
// take it because its tag is not empty.
TEST(NoteMappingRules, MatchingAndEffects) {
    NoteMappingData data;
    data.list = {
        Rule(3, "spike", 1, 7, "spiky", 2),  // side false only
        Rule(3, "spike", 0, 8, "both", 1),   // reached when the first does not match the side
        Rule(-2, "", 0, -2, "plain", 0),     // every untagged note, id kept, side kept
        Rule(4, "gone", 0, 0, "", -1),       // dropped
    };
    data.listRuntime = {Rule(5, "", 0, 6, "runtime", 0)};  // wins over the asset's catch-all
    struct Case {
        const char* name;
        int id;
        const char* tag;
        bool side;
        bool dropped;
        int outId;
        const char* outTag;
        bool outSide;
    };
    const Case cases[] = {
        {"type 1 rule applies to side false", 3, "spike", false, false, 7, "spiky", true},
        {"type 1 rule skipped for side true; later rule applies", 3, "spike", true, false, 8, "both", false},
        {"catch-all matches every untagged note", 9, "", true, false, 9, "plain", true},
        {"catch-all keeps side false", 0, "", false, false, 0, "plain", false},
        {"run-time rule wins", 5, "", true, false, 6, "runtime", true},
        {"drop", 4, "gone", true, true, 4, "gone", true},
        {"no rule: unchanged", 3, "Spike", true, false, 3, "Spike", true},
    };
    for (const auto& c : cases) {
        auto m = ApplyNoteMapping(&data, c.id, c.tag, c.side);
        EXPECT_EQ(m.dropped, c.dropped) << c.name;
        // A dropped note has no meaningful result, so the output columns of that case are only
        // fillers.
        if (c.dropped) continue;
        EXPECT_EQ(m.noteId, c.outId) << c.name;
        EXPECT_EQ(m.noteTag, c.outTag) << c.name;
        EXPECT_EQ(m.mustHitSection, c.outSide) << c.name;
    }
    // A null mapping is valid input and leaves the note as it was.
    auto none = ApplyNoteMapping(nullptr, 3, "x", true);
    EXPECT_FALSE(none.dropped);
    EXPECT_EQ(none.noteTag, "x");
}

TEST(NoteMappingRules, DroppedNoteRaisesNoEvent) {
    // The spawner's order: mapping first, then the generate event only for kept notes.
    NoteMappingData data;
    data.list = {Rule(2, "gone", 0, 0, "", -1)};
    nf::music::EventHandler events;
    int raised = 0;
    // The listener carries the dropped note's own tag and side, so the count of 0 comes from the
    // skipped call and not from a listener meant for other notes.
    auto l = std::make_shared<nf::music::NoteEventItem>(nf::music::EventHandler::ID_FOR_ALL_NOTE, std::string("gone"),
                                                        "", "", "", true, nf::music::ChartEventType::GENERATE_NOTE);
    l->onTrigger.AddListener([&] { ++raised; });
    events.noteEvents = {l};
    auto m = ApplyNoteMapping(&data, 2, "gone", true);
    if (!m.dropped)
        events.HandleEvent(nf::music::ChartEventType::GENERATE_NOTE,
                           nf::music::NoteEventKey{m.noteId, m.noteTag, m.mustHitSection});
    EXPECT_TRUE(m.dropped);
    EXPECT_EQ(raised, 0);
}

// Two results must be kept apart: nullopt means no entry fits the note, while an empty string
// means an entry fits but names no template. A short-only entry answers a long note with its short
// template.
TEST(NoteMappingTemplates, LongShortOnlyAndNoMatch) {
    NoteMappingData data;
    data.listNoteTemplate = {
        NoteMappingTemplate{-2, "star", "star_short", "star_long", false, 2},
        NoteMappingTemplate{1, "mine", "mine_short", "mine_long", true, 0},
        NoteMappingTemplate{2, "blank", "", "", false, 0},
    };
    struct Case {
        int id;
        const char* tag;
        bool side, isLong;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {7, "star", true, true, "star_long"},   {7, "star", true, false, "star_short"},
        {7, "star", false, true, std::nullopt},  // type 2 needs the player's note
        {1, "mine", false, true, "mine_short"},  // short-only: the short template for a long note
        {2, "blank", true, true, ""},            // an entry with an empty template
        {1, "Mine", true, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.GetNoteTemplate(c.id, c.tag, c.side, c.isLong), c.expected) << c.id << c.tag << c.side;
    // This has to be fatal, as the next line dereferences the same lookup.
    ASSERT_NE(data.FindNoteTemplateEntry(1, "mine", true), nullptr);
    EXPECT_TRUE(data.FindNoteTemplateEntry(1, "mine", true)->isShortNoteOnly);
}

// Merging removes the rule for the same notes and appends the new one, instead of overwriting in
// place. So "keep" moves to the front: [old, keep] becomes [keep, new, c]. The second call repeats
// this and ends with the same three entries, not five.
TEST(NoteMappingRuntime, ApplyingASourceTwiceKeepsOneCopy) {
    NoteMappingData target;
    target.listRuntime = {Rule(1, "a", 0, 10, "old", 0), Rule(2, "b", 1, 20, "keep", 0)};
    NoteMappingData source;
    source.list = {Rule(1, "a", 0, 11, "new", 0), Rule(3, "c", 2, 30, "c", 0)};
    target.MappingNote(source);
    target.MappingNote(source);
    ASSERT_EQ(target.listRuntime.size(), 3u);
    EXPECT_EQ(target.listRuntime[0].mappingTag, "keep");
    EXPECT_EQ(target.listRuntime[1].mappingTag, "new");
    EXPECT_EQ(target.listRuntime[2].mappingTag, "c");
    EXPECT_EQ(target.FindNoteMappingItem(1, "a", true)->mappingId, 11);
}

// Numbers may arrive as text ("4") and booleans in capitals ("TRUE"), and a missing noteType
// becomes 0.
TEST(NoteMappingJson, AssetFieldsAndSpriteLanes) {
    auto data = nf::music::NoteMappingDataFromJson(nlohmann::json::parse(R"({
        "list": [{"id": -2, "tag": "x", "mappingId": "4", "mappingTag": "y", "noteType": 2, "mappingNoteType": -1}],
        "listNoteTemplate": [{"id": 1, "tag": "t", "shortTemplate": "s", "longTemplate": "l", "isShortNoteOnly": "TRUE"}]
    })"));
    ASSERT_EQ(data.list.size(), 1u);
    EXPECT_EQ(data.list[0].id, -2);
    EXPECT_EQ(data.list[0].mappingId, 4);
    EXPECT_EQ(data.list[0].mappingNoteType, -1);
    ASSERT_EQ(data.listNoteTemplate.size(), 1u);
    EXPECT_TRUE(data.listNoteTemplate[0].isShortNoteOnly);
    EXPECT_EQ(data.listNoteTemplate[0].noteType, 0);

    nf::music::NoteSpriteList sprites;
    // The outer list is indexed by lane and the inner one holds that lane's sprites, so lane 1 has
    // two.
    sprites.iconSpriteList = {{{"i0"}}, {{"i1a", "i1b"}}};
    sprites.lineEndSpriteListOpponent = {{{"e0"}}};
    using Part = nf::music::NoteSpriteList::Part;
    ASSERT_NE(sprites.ForLane(Part::Icon, false, 1), nullptr);
    EXPECT_EQ(sprites.ForLane(Part::Icon, false, 1)->sprites.size(), 2u);
    // The opponent's icon list is empty, and the lookup does not fall back to the player's. Null
    // is also the answer for a lane past the end or below zero, so callers must check before use.
    EXPECT_EQ(sprites.ForLane(Part::Icon, true, 0), nullptr);
    EXPECT_EQ(sprites.ForLane(Part::LineEnd, true, 0)->sprites[0], "e0");
    EXPECT_EQ(sprites.ForLane(Part::Line, false, 3), nullptr);
    EXPECT_EQ(sprites.ForLane(Part::Icon, false, -1), nullptr);
}
