// The chart event track and dispatcher as components of a round.
#include <gtest/gtest.h>

#include "component_support.hpp"
#include "engine/anim/named_ops.hpp"

using namespace musictest;
using nf::music::ChartEventType;

namespace {

// Plays charts on a silent clip and checks which chart events reach the round, when and in what
// order. The track reads its event texts when it starts and sends due events to the dispatcher,
// which runs the matching listeners; the result is read from the round's chartActions. The usual
// order is to fill the track's listeners, step once, hand them to the dispatcher and then start
// the song. Later tests take the listeners from scene JSON instead. A listener's tag joins the
// event's name and two values with hyphens, so ["Lyric", "half", ""] is met by "Lyric-half-".
std::shared_ptr<nf::music::NoteEventItem> Listener(const std::string& tag, float delay = 0.0f) {
    auto l = std::make_shared<nf::music::NoteEventItem>(-1, tag, "Lyric", "", "", true, ChartEventType::DATA_MUSIC_TRIGGER);
    l->delayTime = delay;
    return l;
}

// A round on a silent clip, a dispatcher and a track with the given version 2 events.
struct EventRig {
    // Members are destroyed in reverse order, so the handles and the scene go before the harness,
    // and the folder with the chart files goes last.
    Folders folders{"events"};
    nf::HeadlessHarness h;
    PlayContext ctx;
    PlayScene s;
    nf::Handle<nf::EventHandler> dispatcher;
    nf::Handle<nf::DataEventHandler> track;

    EventRig(const std::string& v1, const std::string& v2) : ctx(SilentClip(10.0f)) {
        WriteChart(folders.content, "ev", ChartText({{5.0f}}));
        // An empty text means the chart has no events of that version: no file is written and no
        // path is set. The temporary stream closes at the end of the statement, so the file is
        // complete before the track reads it.
        if (!v1.empty()) std::ofstream(folders.content / "Level" / "ev_v1.json") << v1;
        if (!v2.empty()) std::ofstream(folders.content / "Level" / "ev_v2.json") << v2;
        s = PlayScene::Make();
        dispatcher = nf::SceneObject::Create("Dispatcher")->AddComponent<nf::EventHandler>();
        track = nf::SceneObject::Create("Track")->AddComponent<nf::DataEventHandler>();
        // The paths are set before the first step, because that is when the track starts and reads
        // its texts.
        if (!v1.empty()) track->asset.SetPath("Level/ev_v1");
        if (!v2.empty()) track->eventJsonV2.SetPath("Level/ev_v2");
    }
    // Called once the listeners are in place, so that events due in the first frames already find
    // them.
    void Start() {
        nf::Song song = PlainSong("ev");
        s.music->Init(song, s.round.get());
        s.music->LoadMusic(song);
    }
};

// Times are in milliseconds, so 500 is due at 0.5 s of music time. One time can hold several
// events, each a name and two values, and they fire in the order listed.
const char* kV2 = R"({"song": {"events": [
    [0, [["Lyric", "zero", ""]]],
    [500, [["Lyric", "half", ""], ["Lyric", "also", "x"]]],
    [1500, [["Lyric", "late", ""]]]]}})";

TEST(ChartEventComponents, TrackFiresDueEventsThroughTheDispatcherToTheRound) {
    EventRig rig("", kV2);
    for (const char* tag : {"Lyric-zero-", "Lyric-half-", "Lyric-also-x", "Lyric-late-"})
        rig.track->listNoteEvents().push_back(Listener(tag));
    rig.h.Step(1);  // the track reads its texts when it starts
    rig.dispatcher->AppendNoteEventListener(rig.track->listNoteEvents());
    rig.Start();
    // A frame of zero length runs the track with the music time still at 0.
    rig.h.Step(1, 0.0f);
    EXPECT_TRUE(rig.s.round->chartActions.empty()) << "an event at 0 waits for music time above 0";
    rig.h.Step(1, 0.01f);
    EXPECT_EQ(rig.s.round->chartActions, std::vector<std::string>{"Lyric-zero-"});
    rig.h.Step(60, 1.0f / 60.0f);  // 1.01 s
    EXPECT_EQ(rig.s.round->chartActions, (std::vector<std::string>{"Lyric-zero-", "Lyric-half-", "Lyric-also-x"}));
    // The music time is now about 2.01 s, past the last event at 1.5 s, so all four have fired.
    rig.h.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(rig.s.round->chartActions.size(), 4u);
    // A rewind does not fire them again.
    rig.s.music->SetTimePlayMusic(0.2f);
    // One second from 0.2 s passes the events at 0.5 s again; their fired marks must hold, or the
    // count would grow to six.
    rig.h.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(rig.s.round->chartActions.size(), 4u);
}

TEST(ChartEventComponents, TrackWaitsWithoutARoundADispatcherOrListenersOfItsOwn) {
    enum class Missing { Round, Dispatcher, OwnListeners };
    // Each round takes away one of the three things the track needs and leaves the other two in
    // place.
    for (Missing m : {Missing::Round, Missing::Dispatcher, Missing::OwnListeners}) {
        EventRig rig("", kV2);
        auto l = Listener("Lyric-zero-");
        // In the last round the dispatcher knows the listener but the track's own list is empty,
        // and that alone must hold the events back.
        if (m != Missing::OwnListeners) rig.track->listNoteEvents().push_back(l);
        rig.dispatcher->AppendNoteEventListener({l});
        if (m == Missing::Dispatcher) nf::Destroy(rig.dispatcher);
        rig.Start();
        // Only the current round is cleared. The round object lives on in the rig, so its empty
        // action list can still be read.
        if (m == Missing::Round) nf::CurrentRound::Clear();
        rig.h.Step(30, 1.0f / 60.0f);
        EXPECT_TRUE(rig.s.round->chartActions.empty()) << int(m);
        // The marks must stay unset: the events wait for the missing part and are not used up,
        // although the one at 0 has been due for about 0.5 s.
        for (const auto& e : rig.track->track().listNoteEventsDataV2) EXPECT_FALSE(e.isFired) << int(m);
    }
}

TEST(ChartEventComponents, VersionOneEventsFireBeforeVersionTwoInTheSameFrame) {
    // In version 1 the events sit among the notes, as rows with -1 in the second place, followed
    // by the name and the two values.
    const char* v1 = R"({"song": {"notes": [{"mustHitSection": true, "sectionNotes": [[300, -1, "Lyric", "one", ""]]}]}})";
    const char* v2 = R"({"song": {"events": [[300, [["Lyric", "two", ""]]]]}})";
    EventRig rig(v1, v2);
    // Set before the first step, since the track reads its texts then.
    rig.track->track().isConvertEventV1ToV2 = true;
    // The listeners go in with "two" first, so the expected order cannot come from the order of
    // the list.
    for (const char* tag : {"Lyric-two-", "Lyric-one-"}) rig.track->listNoteEvents().push_back(Listener(tag));
    rig.h.Step(1);
    rig.dispatcher->AppendNoteEventListener(rig.track->listNoteEvents());
    rig.Start();
    // A single frame of 0.31 s makes both events at 0.3 s due at once, so only the track's own
    // order decides which comes first.
    rig.h.Step(1, 0.31f);
    EXPECT_EQ(rig.s.round->chartActions, (std::vector<std::string>{"Lyric-one-", "Lyric-two-"}));
}

TEST(ChartEventComponents, SkipMarksEarlierEventsAndKeepsTheOneAtTheTarget) {
    EventRig rig("", kV2);
    for (const char* tag : {"Lyric-zero-", "Lyric-half-", "Lyric-also-x", "Lyric-late-"})
        rig.track->listNoteEvents().push_back(Listener(tag));
    rig.h.Step(1);
    rig.dispatcher->AppendNoteEventListener(rig.track->listNoteEvents());
    rig.Start();
    // With the music paused, the time stays where the test puts it and the comparison at exactly
    // 0.5 s holds.
    rig.s.music->PauseMusic();
    rig.s.music->SetTimePlayMusic(0.5f);
    // Marks the event at 0 as done without running it, and leaves the two at 0.5 s open, as they
    // are not earlier than the target.
    nf::DataEventHandler::ins()->SkipEventToTime(0.5f);
    rig.h.Step(1);
    EXPECT_TRUE(rig.s.round->chartActions.empty()) << "music time 0.5 is not above the event at 0.5";
    rig.s.music->SetTimePlayMusic(0.51f);
    rig.h.Step(1);
    // "Lyric-zero-" is missing although its time has passed and it has a listener: a skipped event
    // is not made up for later.
    EXPECT_EQ(rig.s.round->chartActions, (std::vector<std::string>{"Lyric-half-", "Lyric-also-x"}));
}

TEST(ChartEventComponents, DelayedReactionsCountGameTimeAndDieWithTheDispatchersObject) {
    for (bool deactivate : {false, true}) {
        EventRig rig("", kV2);
        // The delay counts from the moment the event fires: fired at about 0.517 s, the reaction
        // is due at about 1.017 s.
        auto l = Listener("Lyric-half-", 0.5f);
        rig.track->listNoteEvents().push_back(l);
        rig.h.Step(1);
        rig.dispatcher->AppendNoteEventListener({l});
        rig.Start();
        rig.h.Step(36, 1.0f / 60.0f);  // 0.6 s: fired at about 0.517
        EXPECT_TRUE(rig.s.round->chartActions.empty()) << deactivate;
        // The event has fired but its reaction is still waiting. Switching the object off must
        // drop that reaction.
        if (deactivate) rig.dispatcher->gameObject()->SetActive(false);
        // 36 more frames bring the time to about 1.2 s, past the 1.017 s at which the reaction is
        // due.
        rig.h.Step(36, 1.0f / 60.0f);
        EXPECT_EQ(rig.s.round->chartActions.size(), deactivate ? 0u : 1u) << deactivate;
    }
}

TEST(ChartEventComponents, InsIsTheLastCreatedAndANoteHookCallsANamedOperation) {
    nf::HeadlessHarness h;
    nf::RegisterMusicComponents();
    auto* a = nf::SceneObject::Create("A")->AddComponent<nf::EventHandler>();
    auto* b = nf::SceneObject::Create("B")->AddComponent<nf::EventHandler>();
    EXPECT_EQ(nf::EventHandler::ins(), b);
    (void)a;
    // The listener's id of -2 is not the id of a particular note: it answers note 2 here and note
    // 4 in the scene test.
    auto l = std::make_shared<nf::music::NoteEventItem>(-2, std::string{}, "", "", "", true, ChartEventType::TOUCHED_NOTE);
    auto* dispatcher = nf::SceneObject::Create("C")->AddComponent<nf::EventHandler>();
    l->onTrigger.AddListener(nf::NamedHook(nf::Handle<nf::Component>(dispatcher), "SampleEvent"));
    // The name is registered after the hook was added, so the hook has to look the operation up
    // when it is called and not when it is made.
    nf::NamedOperations<nf::Component>::Register<nf::EventHandler>("SampleEvent", &nf::EventHandler::SampleEvent);
    dispatcher->AppendNoteEventListener({l});
    nlohmann::json data = {{"note_id", 2}, {"note_tag", ""}, {"mustHitSection", true}};
    EXPECT_TRUE(dispatcher->HandleEvent(ChartEventType::TOUCHED_NOTE, data));
    EXPECT_TRUE(h.log.contains("Trigger Sample Event"));
}

// Listeners declared in a scene file.
const char* kListenerScene = R"({"objects": [
  {"name": "Dispatcher", "components": [{"type": "EventHandler",
    "noteEvents": [
      {"eventType": "TOUCHED_NOTE", "noteID": -2, "mustHitSection": true,
       "onTrigger": [{"target": "", "component": "EventHandler", "method": "SampleEvent"},
                     {"target": "Dispatcher", "component": "EventHandler", "method": "SampleEvent", "enabled": false}]},
      {"eventType": 0, "noteID": 3, "noteTag": null, "ignoreGenerateNote": true}],
    "events": [{"eventType": "MISS_NOTE", "delayTime": 0.25}]}]},
  {"name": "Track", "components": [{"type": "DataEventHandler", "eventJsonV2": "Level/ev_v2",
    "eventHandler": "Dispatcher", "isShakeRotation": true,
    "listNoteEvents": [
      {"eventType": "DATA_MUSIC_TRIGGER", "noteID": -1, "noteTag": "Lyric-half-", "mustHitSection": true,
       "eventName": "Play Animation", "eventData1": "hey", "onTrigger": [
         {"target": "Dispatcher", "component": "EventHandler", "method": "SampleEvent"}]},
      {"eventType": 2, "noteID": -1, "noteTag": "Lyric-late-", "mustHitSection": true,
       "eventName": "Lyric", "eventData1": "a", "mappingEventData1": "b", "triggerType": "Screen_Shake",
       "delayTime": 0.5}]}]}]})";

struct SceneListenerRig {
    Folders folders{"scene_listeners"};
    nf::HeadlessHarness h;
    PlayContext ctx;
    PlayScene s;

    SceneListenerRig() : ctx(SilentClip(10.0f)) {
        WriteChart(folders.content, "ev", ChartText({{5.0f}}));
        std::ofstream(folders.content / "Level" / "ev_v2.json") << kV2;
        // The scene names its component types and the hook's method as text, so both are
        // registered before it is loaded.
        nf::RegisterMusicComponents();
        nf::NamedOperations<nf::Component>::Register<nf::EventHandler>("SampleEvent", &nf::EventHandler::SampleEvent);
        h.LoadSceneJson(nlohmann::json::parse(kListenerScene));
        s = PlayScene::Make();
    }
};

TEST(ChartEventComponents, SceneFileDeclaresTheListeners) {
    SceneListenerRig rig;
    // The pattern leaves out the first letter so that it finds both "Error" and "error".
    EXPECT_FALSE(rig.h.log.contains("rror")) << ::testing::PrintToString(rig.h.log.texts());
    nf::EventHandler* dispatcher = nf::EventHandler::ins();
    nf::DataEventHandler* track = nf::DataEventHandler::ins();
    ASSERT_TRUE(dispatcher && track);
    EXPECT_EQ(track->eventHandler.get(), dispatcher);
    EXPECT_TRUE(track->isShakeRotation());

    ASSERT_EQ(dispatcher->noteEvents().size(), 2u);
    const auto& touch = *dispatcher->noteEvents()[0];
    EXPECT_EQ(touch.eventType, ChartEventType::TOUCHED_NOTE);
    EXPECT_EQ(touch.noteTag, std::optional<std::string>(""));  // absent: the empty tag
    const auto& gen = *dispatcher->noteEvents()[1];
    // The scene gives this type as the number 0 and the first listener's type as a name; both
    // forms are accepted.
    EXPECT_EQ(gen.eventType, ChartEventType::GENERATE_NOTE);
    EXPECT_FALSE(gen.noteTag.has_value());  // null: no tag
    EXPECT_TRUE(gen.ignoreGenerateNote);
    // The scene's "events" are kept in a list of their own, apart from "noteEvents", and are
    // reached through the inner dispatcher.
    ASSERT_EQ(dispatcher->dispatcher().events.size(), 1u);
    EXPECT_EQ(dispatcher->dispatcher().events[0]->eventType, ChartEventType::MISS_NOTE);
    EXPECT_FLOAT_EQ(dispatcher->dispatcher().events[0]->delayTime, 0.25f);

    struct Case {
        const char* tag;
        nf::music::TriggerType trigger;
        const char* mapping1;
        float delay;
    };
    // The first listener stores neither a trigger type nor a mapped value, so the trigger comes
    // from the name "Play Animation" and the value from eventData1, "hey". The second stores both,
    // and they win: "b" is kept although eventData1 is "a".
    const Case cases[] = {
        {"Lyric-half-", nf::music::TriggerType::Play_Animation, "hey", 0.0f},  // read from the name
        {"Lyric-late-", nf::music::TriggerType::Screen_Shake, "b", 0.5f},      // as stored
    };
    ASSERT_EQ(track->listNoteEvents().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& l = *track->listNoteEvents()[i];
        EXPECT_EQ(l.noteTag, std::optional<std::string>(cases[i].tag));
        EXPECT_EQ(l.triggerType, cases[i].trigger) << cases[i].tag;
        EXPECT_EQ(l.mappingEventData1, cases[i].mapping1);
        EXPECT_FLOAT_EQ(l.delayTime, cases[i].delay);
    }

    // A touch answers through the scene hook; the switched-off call stays silent.
    nlohmann::json data = {{"note_id", 4}, {"note_tag", ""}, {"mustHitSection", true}};
    EXPECT_TRUE(dispatcher->HandleEvent(ChartEventType::TOUCHED_NOTE, data));
    // The hook lists two calls to the same method. The one with the empty target answers, and the
    // one with "enabled" false does not, so the log holds one line and not two.
    EXPECT_EQ(rig.h.log.count("Trigger Sample Event"), 1u);
    // The listener has id 3 and a null tag, and the data carries no note_tag at all; the event
    // must still be handled.
    EXPECT_TRUE(dispatcher->HandleEvent(ChartEventType::GENERATE_NOTE,
                                        nlohmann::json{{"note_id", 3}, {"mustHitSection", false}}));

    // The round's loading hands the track's listeners over; the chart events reach the round.
    rig.h.Step(1);
    dispatcher->AppendNoteEventListener(track->listNoteEvents());
    nf::Song song = PlainSong("ev");
    rig.s.music->Init(song, rig.s.round.get());
    rig.s.music->LoadMusic(song);
    // The late event fires just after 1.5 s and waits its delay of 0.5 s, so it acts at about 2.0
    // s, inside these 2.5 s.
    rig.h.Step(150, 1.0f / 60.0f);  // 2.5 s
    // The chart's other two events, "zero" and "also", have no listener in the scene and leave no
    // trace in the round.
    EXPECT_EQ(rig.s.round->chartActions, (std::vector<std::string>{"Lyric-half-", "Lyric-late-"}));
}

TEST(ChartEventComponents, BadSceneListenerIsReportedAndTheRestLoads) {
    Folders folders{"bad_listener"};
    nf::HeadlessHarness h;
    nf::RegisterMusicComponents();
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Track", "components": [
        {"type": "DataEventHandler", "isShakeScale": true,
         "listNoteEvents": [{"eventType": "SOMETIMES", "noteTag": "x"}]}]}]})"));
    // The log names the unknown event type, so the faulty entry can be found in the scene file.
    // Only that entry is dropped; the component and its other fields still load.
    EXPECT_TRUE(h.log.contains("SOMETIMES"));
    ASSERT_NE(nf::DataEventHandler::ins(), nullptr);
    EXPECT_TRUE(nf::DataEventHandler::ins()->isShakeScale());
    EXPECT_TRUE(nf::DataEventHandler::ins()->listNoteEvents().empty());
}

TEST(ChartEventComponents, CopiedTrackBuildsItsOwnSceneListeners) {
    SceneListenerRig rig;
    nf::SceneObject* original = nf::SceneObject::Find("Track");
    ASSERT_NE(original, nullptr);
    auto* extra = original->GetComponent<nf::DataEventHandler>();
    // Added after loading, so this listener has no scene text from which a copy could build it
    // again.
    extra->listNoteEvents().push_back(Listener("by-code"));
    nf::SceneObject* copy = nf::Instantiate(original);
    auto& copied = copy->GetComponent<nf::DataEventHandler>()->listNoteEvents();
    // The size is asserted first, because the checks below read index 2.
    ASSERT_EQ(copied.size(), 3u);  // two from the scene, rebuilt, and the one added by code
    // Listeners from the scene are built anew for the copy, so a change to one track's listener
    // does not reach the other.
    EXPECT_NE(copied[0], extra->listNoteEvents()[0]);
    // The listener added by code is the same shared object in both tracks, so a change to it shows
    // in both.
    EXPECT_EQ(copied[2], extra->listNoteEvents()[2]);
    EXPECT_EQ(copied[2]->noteTag, std::optional<std::string>("by-code"));
}

}  // namespace
