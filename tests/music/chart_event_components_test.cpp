// The chart event track and dispatcher as components of a round.
#include <gtest/gtest.h>

#include "component_support.hpp"
#include "engine/anim/named_ops.hpp"

using namespace musictest;
using nf::music::ChartEventType;

namespace {

std::shared_ptr<nf::music::NoteEventItem> Listener(const std::string& tag, float delay = 0.0f) {
    auto l = std::make_shared<nf::music::NoteEventItem>(-1, tag, "Lyric", "", "", true, ChartEventType::DATA_MUSIC_TRIGGER);
    l->delayTime = delay;
    return l;
}

// A round on a silent clip, a dispatcher and a track with the given version 2 events.
struct EventRig {
    Folders folders{"events"};
    nf::HeadlessHarness h;
    PlayContext ctx;
    PlayScene s;
    nf::Handle<nf::EventHandler> dispatcher;
    nf::Handle<nf::DataEventHandler> track;

    EventRig(const std::string& v1, const std::string& v2) : ctx(SilentClip(10.0f)) {
        WriteChart(folders.content, "ev", ChartText({{5.0f}}));
        if (!v1.empty()) std::ofstream(folders.content / "Level" / "ev_v1.json") << v1;
        if (!v2.empty()) std::ofstream(folders.content / "Level" / "ev_v2.json") << v2;
        s = PlayScene::Make();
        dispatcher = nf::SceneObject::Create("Dispatcher")->AddComponent<nf::EventHandler>();
        track = nf::SceneObject::Create("Track")->AddComponent<nf::DataEventHandler>();
        if (!v1.empty()) track->asset.SetPath("Level/ev_v1");
        if (!v2.empty()) track->eventJsonV2.SetPath("Level/ev_v2");
    }
    void Start() {
        nf::Song song = PlainSong("ev");
        s.music->Init(song, s.round.get());
        s.music->LoadMusic(song);
    }
};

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
    rig.h.Step(1, 0.0f);
    EXPECT_TRUE(rig.s.round->chartActions.empty()) << "an event at 0 waits for music time above 0";
    rig.h.Step(1, 0.01f);
    EXPECT_EQ(rig.s.round->chartActions, std::vector<std::string>{"Lyric-zero-"});
    rig.h.Step(60, 1.0f / 60.0f);  // 1.01 s
    EXPECT_EQ(rig.s.round->chartActions, (std::vector<std::string>{"Lyric-zero-", "Lyric-half-", "Lyric-also-x"}));
    rig.h.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(rig.s.round->chartActions.size(), 4u);
    // A rewind does not fire them again.
    rig.s.music->SetTimePlayMusic(0.2f);
    rig.h.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(rig.s.round->chartActions.size(), 4u);
}

TEST(ChartEventComponents, TrackWaitsWithoutARoundADispatcherOrListenersOfItsOwn) {
    enum class Missing { Round, Dispatcher, OwnListeners };
    for (Missing m : {Missing::Round, Missing::Dispatcher, Missing::OwnListeners}) {
        EventRig rig("", kV2);
        auto l = Listener("Lyric-zero-");
        if (m != Missing::OwnListeners) rig.track->listNoteEvents().push_back(l);
        rig.dispatcher->AppendNoteEventListener({l});
        if (m == Missing::Dispatcher) nf::Destroy(rig.dispatcher);
        rig.Start();
        if (m == Missing::Round) nf::CurrentRound::Clear();
        rig.h.Step(30, 1.0f / 60.0f);
        EXPECT_TRUE(rig.s.round->chartActions.empty()) << int(m);
        for (const auto& e : rig.track->track().listNoteEventsDataV2) EXPECT_FALSE(e.isFired) << int(m);
    }
}

TEST(ChartEventComponents, VersionOneEventsFireBeforeVersionTwoInTheSameFrame) {
    const char* v1 = R"({"song": {"notes": [{"mustHitSection": true, "sectionNotes": [[300, -1, "Lyric", "one", ""]]}]}})";
    const char* v2 = R"({"song": {"events": [[300, [["Lyric", "two", ""]]]]}})";
    EventRig rig(v1, v2);
    rig.track->track().isConvertEventV1ToV2 = true;
    for (const char* tag : {"Lyric-two-", "Lyric-one-"}) rig.track->listNoteEvents().push_back(Listener(tag));
    rig.h.Step(1);
    rig.dispatcher->AppendNoteEventListener(rig.track->listNoteEvents());
    rig.Start();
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
    rig.s.music->PauseMusic();
    rig.s.music->SetTimePlayMusic(0.5f);
    nf::DataEventHandler::ins()->SkipEventToTime(0.5f);
    rig.h.Step(1);
    EXPECT_TRUE(rig.s.round->chartActions.empty()) << "music time 0.5 is not above the event at 0.5";
    rig.s.music->SetTimePlayMusic(0.51f);
    rig.h.Step(1);
    EXPECT_EQ(rig.s.round->chartActions, (std::vector<std::string>{"Lyric-half-", "Lyric-also-x"}));
}

TEST(ChartEventComponents, DelayedReactionsCountGameTimeAndDieWithTheDispatchersObject) {
    for (bool deactivate : {false, true}) {
        EventRig rig("", kV2);
        auto l = Listener("Lyric-half-", 0.5f);
        rig.track->listNoteEvents().push_back(l);
        rig.h.Step(1);
        rig.dispatcher->AppendNoteEventListener({l});
        rig.Start();
        rig.h.Step(36, 1.0f / 60.0f);  // 0.6 s: fired at about 0.517
        EXPECT_TRUE(rig.s.round->chartActions.empty()) << deactivate;
        if (deactivate) rig.dispatcher->gameObject()->SetActive(false);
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
    auto l = std::make_shared<nf::music::NoteEventItem>(-2, std::string{}, "", "", "", true, ChartEventType::TOUCHED_NOTE);
    auto* dispatcher = nf::SceneObject::Create("C")->AddComponent<nf::EventHandler>();
    l->onTrigger.AddListener(nf::NamedHook(nf::Handle<nf::Component>(dispatcher), "SampleEvent"));
    nf::NamedOperations<nf::Component>::Register<nf::EventHandler>("SampleEvent", &nf::EventHandler::SampleEvent);
    dispatcher->AppendNoteEventListener({l});
    nlohmann::json data = {{"note_id", 2}, {"note_tag", ""}, {"mustHitSection", true}};
    EXPECT_TRUE(dispatcher->HandleEvent(ChartEventType::TOUCHED_NOTE, data));
    EXPECT_TRUE(h.log.contains("Trigger Sample Event"));
}

}  // namespace
