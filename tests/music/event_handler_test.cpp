/*
 * Builds listeners and JSON notes by hand and checks how an EventHandler picks a listener, what it
 * answers and which reaction runs. A note is matched by kind, id, tag and side; chart events then
 * go to roundHandler, while note events run the listener's own onTrigger hook. For note events a
 * true answer means that the caller's normal handling is replaced. A listener with a delay is
 * answered at once, but its reaction waits in the handler until enough game time has passed
 * through Update or CancelDelayed drops it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "music/chart_event.hpp"

using nf::music::ChartEventType;
using nf::music::EventHandler;
using nf::music::NoteEventItem;
using nf::music::NoteEventKey;
using nf::music::TriggerType;
using nlohmann::json;

namespace {

// The hook captures the pointer, not the number, so hits must outlive the listener and any delayed
// reaction. With null no hook is added.
std::shared_ptr<NoteEventItem> Listener(ChartEventType kind, int id, std::optional<std::string> tag, bool side,
                                        int* hits = nullptr) {
    auto l = std::make_shared<NoteEventItem>(id, std::move(tag), "Lyric", "a", "b", side, kind);
    if (hits) l->onTrigger.AddListener([hits] { ++*hits; });
    return l;
}

// A note without a tag has to be written out as JSON instead, since an absent tag and an empty one
// match differently.
json Note(int id, const char* tag, bool side) { return {{"note_id", id}, {"note_tag", tag}, {"mustHitSection", side}}; }

}  // namespace

// Spaces in the name stand for the underscores of the enum, and both spellings are accepted. Case
// counts: screen shake gives None, as do unknown and empty names.
TEST(EventListener, ConstructorCopiesValuesAndReadsTheTriggerName) {
    const std::pair<const char*, TriggerType> cases[] = {
        {"Add Camera Zoom", TriggerType::Add_Camera_Zoom}, {"Play Animation", TriggerType::Play_Animation},
        {"Change Character", TriggerType::Change_Character}, {"Lyric", TriggerType::Lyric},
        {"Screen_Shake", TriggerType::Screen_Shake},      {"Change Scroll Speed", TriggerType::Change_Scroll_Speed},
        {"screen shake", TriggerType::None},               {"Bogus", TriggerType::None},
        {"", TriggerType::None},
    };
    for (auto [name, type] : cases) {
        NoteEventItem l(3, "t", name, "1.5", "x", true, ChartEventType::DATA_MUSIC_TRIGGER);
        EXPECT_EQ(l.triggerType, type) << name;
        EXPECT_EQ(l.mappingEventData1, "1.5");
        EXPECT_EQ(l.mappingEventData2, "x");
        EXPECT_EQ(l.eventType, ChartEventType::DATA_MUSIC_TRIGGER);
    }
}

TEST(EventMatching, FirstListenerOfKindIdTagAndSideWins) {
    struct Case {
        const char* name;
        ChartEventType kind;
        json note;
        int expected;  // index of the listener that answers, -1 none
    };
    EventHandler h;
    // Order matters, since the search stops at the first match. ID_FOR_ALL_NOTE opens the id
    // alone: note 2 with tag Bomb passes over 0 and 1, whose tags are empty, and is answered by 2.
    h.noteEvents = {
        Listener(ChartEventType::TOUCHED_NOTE, EventHandler::ID_FOR_ALL_NOTE, "", true),  // 0
        Listener(ChartEventType::TOUCHED_NOTE, 2, "", true),                              // 1: shadowed by 0
        Listener(ChartEventType::TOUCHED_NOTE, 2, "Bomb", true),                          // 2
        Listener(ChartEventType::MISS_NOTE, 1, "", false),                                // 3
        Listener(ChartEventType::GENERATE_NOTE, 5, std::nullopt, true),                   // 4: no tag
    };
    // Ids and sides given as text are converted first, so 1 and false as strings match listener 3.
    // Tags are compared exactly, and no tag is not the same as an empty one.
    const Case cases[] = {
        {"every untagged note of its side and kind", ChartEventType::TOUCHED_NOTE, Note(9, "", true), 0},
        {"earlier match wins", ChartEventType::TOUCHED_NOTE, Note(2, "", true), 0},
        {"tag must match", ChartEventType::TOUCHED_NOTE, Note(2, "Bomb", true), 2},
        {"tags differing in case", ChartEventType::TOUCHED_NOTE, Note(2, "bomb", true), -1},
        {"other side", ChartEventType::TOUCHED_NOTE, Note(9, "", false), -1},
        {"other kind", ChartEventType::MISS_NOTE, Note(9, "", true), -1},
        {"id must match", ChartEventType::MISS_NOTE, Note(1, "", false), 3},
        {"id from text", ChartEventType::MISS_NOTE, json({{"note_id", "1"}, {"note_tag", ""}, {"mustHitSection", "false"}}), 3},
        {"missing tag matches only a listener without tag", ChartEventType::GENERATE_NOTE,
         json({{"note_id", 5}, {"mustHitSection", true}}), 4},
        {"empty tag does not match a listener without tag", ChartEventType::GENERATE_NOTE, Note(5, "", true), -1},
        {"unknown kind", static_cast<ChartEventType>(7), Note(9, "", true), -1},
    };
    for (const auto& c : cases) {
        NoteEventItem* got = h.GetEvent(c.kind, c.note);
        // -1 has to be sorted out before the cast, which would turn it into a huge index.
        NoteEventItem* want = c.expected < 0 ? nullptr : h.noteEvents[static_cast<size_t>(c.expected)].get();
        EXPECT_EQ(got, want) << c.name;
    }
}

// For a generated note the answer is the listener's ignoreGenerateNote, and the hook runs either
// way. Touched and missed notes answer true even with that flag false.
TEST(EventDispatch, AnswersPerKind) {
    struct Case {
        const char* name;
        ChartEventType kind;
        bool ignoreGenerate;
        bool answer;
    };
    const Case cases[] = {
        {"generate, ignore false: hook runs, note generated", ChartEventType::GENERATE_NOTE, false, false},
        {"generate, ignore true", ChartEventType::GENERATE_NOTE, true, true},
        {"touched replaces normal handling", ChartEventType::TOUCHED_NOTE, false, true},
        {"miss replaces normal handling", ChartEventType::MISS_NOTE, false, true},
    };
    for (const auto& c : cases) {
        EventHandler h;
        int hits = 0;
        auto l = Listener(c.kind, 1, "", true, &hits);
        l->ignoreGenerateNote = c.ignoreGenerate;
        h.noteEvents = {l};
        int roundCalls = 0;
        h.roundHandler = [&](NoteEventItem&) { ++roundCalls; };
        EXPECT_EQ(h.HandleEvent(c.kind, Note(1, "", true)), c.answer) << c.name;
        EXPECT_EQ(hits, 1) << c.name;
        EXPECT_EQ(roundCalls, 0) << c.name;  // only chart events reach the round
        // False tells the caller that no listener took the note, so its normal handling goes on.
        EXPECT_FALSE(h.HandleEvent(c.kind, Note(1, "x", true))) << c.name;  // no listener
    }
}

TEST(EventDispatch, ChartEventGoesToTheRoundNotTheHook) {
    EventHandler h;
    int hits = 0;
    h.noteEvents = {Listener(ChartEventType::DATA_MUSIC_TRIGGER, -1, "Zoom", true, &hits)};
    // Nothing is queued for a round that comes later: after both events got holds a single a.
    EXPECT_TRUE(h.HandleEvent(ChartEventType::DATA_MUSIC_TRIGGER, Note(-1, "Zoom", true)));  // no round: dropped
    std::vector<std::string> got;
    h.roundHandler = [&](NoteEventItem& l) { got.push_back(l.eventData1); };
    EXPECT_TRUE(h.HandleEvent(ChartEventType::DATA_MUSIC_TRIGGER, Note(-1, "Zoom", true)));
    EXPECT_EQ(got, std::vector<std::string>{"a"});
    EXPECT_EQ(hits, 0);  // the round invokes the hook itself
}

TEST(EventDispatch, DelayedReactionsAnswerAtOnceAndRunAfterTheirGameTime) {
    EventHandler h;
    int hits = 0;
    auto gen = Listener(ChartEventType::GENERATE_NOTE, 1, "", true, &hits);
    // The delay holds back the reaction, not the answer: the true returned below comes from
    // ignoreGenerateNote while hits is still 0.
    gen->delayTime = 0.3f;
    gen->ignoreGenerateNote = true;
    auto chart = Listener(ChartEventType::DATA_MUSIC_TRIGGER, -1, "Zoom", true);
    chart->delayTime = 0.5f;
    h.noteEvents = {gen, chart};
    float now = 0.0f;
    std::vector<float> actions;
    h.roundHandler = [&](NoteEventItem&) { actions.push_back(now); };

    EXPECT_TRUE(h.HandleEvent(ChartEventType::GENERATE_NOTE, Note(1, "", true)));  // answered now
    EXPECT_TRUE(h.HandleEvent(ChartEventType::DATA_MUSIC_TRIGGER, Note(-1, "Zoom", true)));
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(actions.empty());
    h.noteEvents.clear();  // the delayed reactions keep their listeners
    const float dt = 0.02f;
    int hookFrame = -1;
    // 40 frames of 0.02 s make 0.8 s, past both delays.
    for (int frame = 1; frame <= 40; ++frame) {
        // Set before Update, because the round handler runs inside it and stores this value.
        now = frame * dt;
        h.Update(dt);
        if (hits == 1 && hookFrame < 0) hookFrame = frame;
    }
    // 0.3 s is 15 frames of 0.02 s; summed floats may end just short of it, so one frame more is
    // allowed.
    EXPECT_NEAR(hookFrame * dt, 0.3f, dt + 1e-4f);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_NEAR(actions[0], 0.5f, dt + 1e-4f);
    EXPECT_EQ(h.PendingDelayed(), 0u);

    // Dropped when the dispatcher's object goes away first.
    h.noteEvents = {chart};
    h.HandleEvent(ChartEventType::DATA_MUSIC_TRIGGER, Note(-1, "Zoom", true));
    h.CancelDelayed();
    // One step of 1.0 s is longer than the 0.5 s delay, so a reaction still pending would run and
    // make the count 2.
    h.Update(1.0f);
    EXPECT_EQ(actions.size(), 1u);
}

TEST(EventLists, AppendingAndTheTwoPlayerRewrite) {
    EventHandler h;
    h.noteEvents = {Listener(ChartEventType::TOUCHED_NOTE, 1, "", true)};
    h.AppendNoteEventListener({Listener(ChartEventType::TOUCHED_NOTE, 1, "Bomb", true),
                               Listener(ChartEventType::MISS_NOTE, 2, "Gold", false),
                               Listener(ChartEventType::DATA_MUSIC_TRIGGER, -1, "Zoom", true)});
    h.AppendEventListener({std::make_shared<nf::music::EventItem>()});
    EXPECT_EQ(h.noteEvents.size(), 4u);
    EXPECT_EQ(h.events.size(), 1u);
    // Touched and missed listeners with a tag become GENERATE_NOTE listeners that ignore the note,
    // so the notes they match are not generated at all. Untagged listeners and chart events, even
    // tagged ones, keep their kind.
    h.MakeTaggedNotesUngenerated();
    EXPECT_EQ(h.noteEvents[0]->eventType, ChartEventType::TOUCHED_NOTE);  // untagged: kept
    EXPECT_EQ(h.noteEvents[1]->eventType, ChartEventType::GENERATE_NOTE);
    EXPECT_TRUE(h.noteEvents[1]->ignoreGenerateNote);
    EXPECT_EQ(h.noteEvents[2]->eventType, ChartEventType::GENERATE_NOTE);
    EXPECT_EQ(h.noteEvents[3]->eventType, ChartEventType::DATA_MUSIC_TRIGGER);
    EXPECT_TRUE(h.HandleEvent(ChartEventType::GENERATE_NOTE, Note(1, "Bomb", true)));  // not generated

    nf::LogCapture log;
    h.SampleEvent();
    EXPECT_TRUE(log.containsExact("Trigger Sample Event"));
}

TEST(EventKeyJson, RoundTrip) {
    NoteEventKey k{4, std::string("t"), true};
    auto back = nf::music::NoteEventKeyFromJson(nf::music::NoteEventKeyToJson(k));
    EXPECT_EQ(back.noteId, 4);
    EXPECT_EQ(back.noteTag, std::optional<std::string>("t"));
    EXPECT_TRUE(back.mustHitSection);
    auto j = nf::music::NoteEventKeyToJson(k);
    // Id, tag and side are the whole object; no further key is written.
    EXPECT_EQ(j.size(), 3u);
}
