// The built-in test song through the round's music clock on real audio sources, as a round
// would run it: beats tick on the music's grid after the note delays, every chart row is
// handed out once in chart order and every chart event fires once in file order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "music/component_support.hpp"
#include "foundation/game_constants.hpp"
#include "music/song_catalog.hpp"
#include "tools/test_song_maker.hpp"

using namespace musictest;

namespace {

// The harness is stepped by hand at 60 frames a second. Ticks, handed rows and fired events are
// gathered while the song plays, and checked against the chart and event data once it has ended.
TEST(TestSongRun, BeatsRowsAndEventsOfTheWholeSongOnTime) {
    const fs::path oldContent = nf::files::ContentPath(), oldData = nf::files::PersistentDataPath();
    const fs::path data = TempDir("song_run_data");
    nf::files::SetContentPath(NF_SOURCE_CONTENT_DIR);
    nf::files::SetPersistentDataPath(data);
    {
        std::optional<nf::Song> found = nf::music::FindPackagedSong("first_light");
        ASSERT_TRUE(found.has_value()) << "the song list carries the test song";
        nf::Song song = *found;
        EXPECT_FALSE(song.hasVocal);

        nf::HeadlessHarness h;
        PlayContext ctx;
        PlayScene s = PlayScene::Make();
        auto* dispatcher = nf::SceneObject::Create("Dispatcher")->AddComponent<nf::EventHandler>();
        auto* track = nf::SceneObject::Create("Track")->AddComponent<nf::DataEventHandler>();
        track->eventJsonV2.SetPath("Level/first_light_events");
        // A zero-length step runs a frame without moving time. It has to follow SetPath and
        // precede the reading of the event list below.
        h.Step(1, 0.0f);  // the track reads its events
        std::vector<std::string> fileOrder;
        std::set<std::string> tags;
        for (const auto& e : track->track().listNoteEventsDataV2) {
            fileOrder.push_back(e.noteTag);
            // A tag shared by two events goes into fileOrder twice but registers one item, so the
            // final comparison still expects two firings.
            if (tags.insert(e.noteTag).second)
                track->listNoteEvents().push_back(std::make_shared<nf::music::NoteEventItem>(
                    -1, e.noteTag, e.eventName, e.eventData1, e.eventData2, true,
                    nf::music::ChartEventType::DATA_MUSIC_TRIGGER));
        }
        // Stops the event checks from passing on an empty or very short list.
        ASSERT_GE(fileOrder.size(), 8u);
        dispatcher->AppendNoteEventListener(track->listNoteEvents());

        std::vector<float> ticks;
        // Subscribed before Init and LoadMusic so that beat 0 cannot be missed. It stores the play
        // time at each tick, not the beat number.
        s.music->onBPMTick().Subscribe([&](int) { ticks.push_back(s.music->GetCurrentTimePlay()); });
        s.music->Init(song, s.round.get());
        s.music->LoadMusic(song);

        std::vector<const nf::music::ChartRow*> handed;
        const float dt = 1.0f / 60.0f;
        bool ended = false;
        // The cap is 2400 frames, or 40 seconds, so a song that never ends fails the ended check
        // instead of hanging the test.
        for (int frame = 0; frame < 40 * 60 && !ended; ++frame) {
            h.Step(1, dt);
            if (s.round->starts.empty()) continue;
            const float t = s.music->GetCurrentTimePlay();
            // Several rows can fall due in one frame, so this drains them until null comes back.
            // Draining before CheckEndSong keeps the rows of the last frame.
            while (auto* row = s.music->getNextNotes(false, t)) {
                EXPECT_GE(t, row->front().startTime);
                handed.push_back(row);
            }
            ended = s.music->CheckEndSong();
        }
        ASSERT_EQ(s.round->starts, std::vector<int>{1});
        ASSERT_TRUE(ended);
        EXPECT_NEAR(s.music->GetTotalTimePlay(), 30.5f, 0.2f);

        // Beats: tick k falls in the first frame whose music time passes k*T + d.
        const float T = 60.0f / static_cast<float>(s.music->bpm());
        const float d = nf::GameConstants::MUSIC_DELAY_TIME + nf::GameConstants::NOTE_DELAY_TIME;
        const float endTime = s.music->GetCurrentTimePlay();
        ASSERT_FALSE(ticks.empty());
        for (size_t k = 0; k < ticks.size(); ++k) {
            const float due = static_cast<float>(k) * T + d;
            EXPECT_GT(ticks[k], due - 1e-4f) << "beat " << k;
            // A tick may be up to one frame late, plus rounding slack: a beat due at 2.0 s passes
            // up to about 2.0177 s.
            EXPECT_LE(ticks[k], due + dt + 1e-3f) << "beat " << k;
        }
        // The +1 counts beat 0, which falls at d itself. With T = 0.5, d = 1 and an end at 30.6,
        // floor(59.2) + 1 gives 60 ticks.
        EXPECT_EQ(static_cast<int>(ticks.size()), static_cast<int>(std::floor((endTime - d) / T)) + 1)
            << "no beat is skipped up to the end";

        // Rows: every row of the chart once, in chart order.
        std::vector<const nf::music::ChartRow*> chartRows;
        for (const auto& seg : s.music->clock().levelData.segments)
            for (const auto& row : seg.notes) chartRows.push_back(&row);
        // Compares addresses, so a missing, repeated or swapped row fails even if its contents
        // equal another's.
        EXPECT_EQ(handed, chartRows);

        // Events: each once, in file order.
        EXPECT_EQ(s.round->chartActions, fileOrder);
        for (const auto& e : track->track().listNoteEventsDataV2) EXPECT_TRUE(e.isFired) << e.noteTag;
    }
    // Runs after the inner block has closed, so the scene and harness are gone before the paths
    // change and the folder is deleted.
    nf::files::SetContentPath(oldContent);
    nf::files::SetPersistentDataPath(oldData);
    fs::remove_all(data);
}

// Files are compared as parsed JSON, so layout and key order don't matter but values do. A change
// to the generator's output needs the committed files regenerated.
TEST(TestSongRun, CommittedSongMatchesItsGenerator) {
    const fs::path content = NF_SOURCE_CONTENT_DIR;
    nf::tools::TestSongSpec spec;
    auto read = [](const fs::path& p) { return nlohmann::json::parse(*nf::files::ReadFileText(p)); };
    EXPECT_EQ(read(content / "Level" / "first_light.json"), nf::tools::BuildTestChart(spec, 1));
    EXPECT_EQ(read(content / "Level" / "first_light-easy.json"), nf::tools::BuildTestChart(spec, 0));
    EXPECT_EQ(read(content / "Level" / "first_light-hard.json"), nf::tools::BuildTestChart(spec, 2));
    EXPECT_EQ(read(content / "Level" / "first_light_events.json"), nf::tools::BuildTestEvents(spec));
    // The chart has what a round needs to exercise: all four lanes, holds and chords.
    const nlohmann::json chart = read(content / "Level" / "first_light.json");
    std::set<int> lanes;
    int holds = 0, chords = 0, groups = 0;
    for (const auto& seg : chart["track_1"])
        for (const auto& row : seg["notes"]) {
            // The comparison adds 0 or 1, so a row of three notes counts as one chord.
            chords += row.size() > 1;
            for (const auto& g : row) {
                ++groups;
                // The lane is the remainder by 4: ids 5 and 9 both land in lane 1.
                lanes.insert(g["note_id"].get<int>() % 4);
                holds += g["length"].get<float>() * nf::GameConstants::BOX_SPEED_BASE >= 2.8f;
            }
        }
    EXPECT_EQ(lanes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(holds, 4);
    EXPECT_GE(chords, 4);
    // num_note counts single notes, not rows, so a two-note chord adds 2.
    EXPECT_EQ(chart["num_note"].get<int>(), groups);
}

}  // namespace
