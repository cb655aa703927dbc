// The round's music clock component: its wiring to the player, the round, the frame time
// and the game constants, through the cases the clock must meet in a round.
#include <gtest/gtest.h>

#include "component_support.hpp"
#include "foundation/game_constants.hpp"
#include "music/youtube_video_player.hpp"

using namespace musictest;

namespace {

// A scene with the clock on a silent custom clip (loaded at once) and a chart of its own.
struct ClockRig {
    // Members are built in this order and destroyed in reverse: the folders exist before the
    // harness starts, and the scene goes before the harness and folders it uses.
    Folders folders;
    nf::HeadlessHarness h;
    PlayContext ctx;
    PlayScene s;
    nf::Song song;

    ClockRig(const std::string& name, float clipSeconds, const std::string& chart, nf::Song record = PlainSong("rig"))
        : folders(name), ctx(SilentClip(clipSeconds)), song(std::move(record)) {
        // Init already takes the tempo from the chart, so the chart is written under the song's
        // own chart file id before anything can load.
        WriteChart(folders.content, song.GetChartFileId(), chart);
        s = PlayScene::Make();
    }
    // Init comes first because it ties the clock to the round; with the clip given in the context,
    // LoadMusic completes before it returns and starts that round at once. Ticks come with later
    // frames, so tests may subscribe after Load.
    void Load() {
        s.music->Init(song, s.round.get());
        s.music->LoadMusic(song);
    }
    float Time() { return s.music->GetCurrentTimePlay(); }
};

TEST(MusicControllerComponent, LoadsPackagedAudioStartsTheRoundAndTicksOnMusicTime) {
    Folders f("mc_basic");
    ASSERT_TRUE(WriteMp3(f.content / "MusicData" / "tone.mp3", 3.0f));
    WriteChart(f.content, "tone", ChartText({{0.5f, 1.0f, 1.5f}}, 120, 3));
    nf::HeadlessHarness h;
    PlayScene s = PlayScene::Make();
    nf::Song song = PlainSong("tone");
    s.music->Init(song, s.round.get());
    EXPECT_EQ(s.music->bpm(), 120);
    std::vector<float> ticks;
    s.music->onBPMTick().Subscribe([&](int) { ticks.push_back(s.music->GetCurrentTimePlay()); });
    s.music->LoadMusic(song);
    EXPECT_TRUE(s.round->starts.empty()) << "a file load completes in a later frame";
    for (int i = 0; i < 30 && s.round->starts.empty(); ++i) h.Step(1);
    ASSERT_EQ(s.round->starts, std::vector<int>{1});
    EXPECT_TRUE(s.music->CanStartGame());
    EXPECT_NEAR(s.music->GetTotalTimePlay(), 3.0f, 0.05f);
    h.Step(120);
    EXPECT_GE(ticks.size(), 3u);
    EXPECT_TRUE(h.log.inOrder({"StartLoadMusic :: ", "Load song complete  audio 1 ", "SongAudioLoadFinished",
                               "totalTime :: "}));
}

TEST(MusicControllerComponent, StartTimeMovesMusicAndChartBeforeTheRoundStarts) {
    nf::Song song = PlainSong("late");
    song.startTime = 12.0f;
    ClockRig rig("mc_start", 20.0f, ChartText({{5.0f, 10.0f, 15.0f}}), song);
    rig.Load();
    EXPECT_EQ(rig.s.round->skips, std::vector<float>{12.0f});
    EXPECT_EQ(rig.s.round->starts, std::vector<int>{1}) << "a given clip completes inside LoadMusic";
    EXPECT_FLOAT_EQ(rig.Time(), 12.0f);
    // With the start at 12 s, the rows at 5 and 10 s count as already handed out, and 15 s is the
    // next one due.
    const auto& rows = rig.s.music->clock().levelData.segments[0].notes;
    EXPECT_TRUE(rows[0].front().notes.front().used);
    EXPECT_TRUE(rows[1].front().notes.front().used);
    // A row is due from its own time on, bound included. Asking too early must leave it unused, or
    // the second call would have nothing to return.
    EXPECT_EQ(rig.s.music->getNextNotes(false, 14.99f), nullptr);
    auto* row = rig.s.music->getNextNotes(false, 15.0f);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->front().startTime, 15.0f);
}

TEST(MusicControllerComponent, RewindAndChangeBpmTicksAtOnceThenOnTheNewGrid) {
    ClockRig rig("mc_rewind", 10.0f, ChartText({{1.0f}}, 120));
    rig.Load();
    std::vector<float> ticks;
    rig.s.music->onBPMTick().Subscribe([&](int) { ticks.push_back(rig.Time()); });
    rig.h.Step(60, 1.0f / 100.0f);  // 0.6 s of music
    rig.s.music->PauseMusic();
    // At 120 BPM a beat is 0.5 s and the first falls at the 0.225 s delay. After 0.6 s the next
    // would be due at 0.725 s; going back to 0.5 s and setting the tempo again must replace that
    // schedule.
    rig.s.music->SetTimePlayMusic(0.5f);
    rig.s.music->ChangeBPM(120);
    ticks.clear();
    rig.h.Step(1, 1.0f / 100.0f);
    ASSERT_EQ(ticks.size(), 1u) << "0.5 - 0.225 > 0: the next step ticks at once";
    // A count of 2 puts the next beat at 0.225 + 2 * 0.5 = 1.225 s. The 0.8 s played below carries
    // the music from 0.5 to 1.3 s, so the tick must come on the first frame past that beat, at
    // most one 0.01 s step late.
    EXPECT_EQ(rig.s.music->clock().musicBeatCount, 2);
    rig.s.music->PlayMusic();
    ticks.clear();
    rig.h.Step(80, 1.0f / 100.0f);
    ASSERT_FALSE(ticks.empty());
    EXPECT_GT(ticks.front(), 1.225f);
    EXPECT_LE(ticks.front(), 1.225f + 0.0101f);
}

TEST(MusicControllerComponent, AtThreeHundredBpmOnlyEverySecondBeatTicks) {
    ClockRig rig("mc_300", 5.0f, ChartText({{1.0f}}, 300));
    rig.Load();
    std::vector<float> ticks;
    rig.s.music->onBPMTick().Subscribe([&](int) { ticks.push_back(rig.Time()); });
    const float dt = 1.0f / 200.0f;
    rig.h.Step(240, dt);  // 1.2 s
    // A beat at 300 BPM lasts 0.2 s, so every second one is 0.4 s apart. The next would be 1.425,
    // after the 1.2 s played; ticking on each beat would give five entries instead of three.
    const std::vector<float> due = {0.225f, 0.625f, 1.025f};
    ASSERT_EQ(ticks.size(), due.size());
    for (size_t i = 0; i < due.size(); ++i) {
        EXPECT_GT(ticks[i], due[i]) << i;
        EXPECT_LE(ticks[i], due[i] + dt + 1e-4f) << i;
    }
}

TEST(MusicControllerComponent, EndOfSongStopsRowsThenPausesTheMusic) {
    nf::Song song = PlainSong("end");
    song.endTime = 90.0f;
    ClockRig rig("mc_end", 100.0f, ChartText({{1.0f}}), song);
    rig.Load();
    rig.h.Step(1, 0.02f);  // the frame time CheckEndSong uses
    struct Case {
        float time;
        bool canGenerate;
        bool end;
    };
    // The times close in on two limits 1 s apart: rows stop between 88.85 and 88.87 s, and the
    // song ends between 89.85 and 89.87 s. They rise because all cases share one clock and the end
    // case pauses it.
    const Case cases[] = {
        {88.85f, true, false}, {88.87f, false, false}, {89.85f, false, false}, {89.87f, false, true}};
    for (const Case& c : cases) {
        rig.s.music->SetTimePlayMusic(c.time);
        EXPECT_EQ(rig.s.music->CheckEndSong(), c.end) << c.time;
        EXPECT_EQ(rig.s.music->CanGenerateNextNote(), c.canGenerate) << c.time;
    }
    EXPECT_FALSE(rig.s.player->GetAudioSource()->isPlaying()) << "the end pauses the music";
}

TEST(MusicControllerComponent, StarsByProgressOfThePlayersTime) {
    ClockRig rig("mc_stars", 100.0f, ChartText({{1.0f}}));
    rig.Load();
    rig.s.music->PauseMusic();
    // With a 100 s clip the seconds read as percent. The last case goes back from 98.5 to 29 s and
    // must lose its stars, so the result follows the current time and not the best one reached.
    const std::pair<float, int> cases[] = {{59.0f, 1}, {59.5f, 2}, {98.5f, 3}, {29.0f, 0}};
    for (auto [time, stars] : cases) {
        rig.s.music->SetTimePlayMusic(time);
        EXPECT_EQ(rig.s.music->GetGameStarByNotePass(0), stars) << time;
    }
}

TEST(MusicControllerComponent, BonusRowsUseTheRoundsBoxSpeedAndTheConstantsBoxSize) {
    struct Case {
        int numNote;
        float boxSize;
        float boxSpeed;
        int rows;     // rows handed out before the limit
        float length; // of each group
    };
    // Length is box size over box speed: 1.6 / 8 = 0.2 s and 2.0 / 4 = 0.5 s. The row limit is
    // three eighths of the notes, rounded down: 3.75 gives 3, and 150.375 gives 150.
    const Case cases[] = {
        {10, 1.6f, 8.0f, 3, 0.2f},   // 3/8 of 10 notes
        {10, 2.0f, 4.0f, 3, 0.5f},   // BOX_SIZE from the constants
        {401, 1.6f, 8.0f, 150, 0.2f},
        {10, 1.6f, 0.0f, 0, 0.0f},   // no box speed: a bonus box would be endless
    };
    // The constant is global to the process, so it is put back after the loop. The checks in
    // between are EXPECTs, which do not return on failure, so the restore is still reached.
    const float oldBox = nf::GameConstants::BOX_SIZE;
    for (const Case& c : cases) {
        ClockRig rig("mc_bonus", 2.0f, ChartText({{1.0f}}, 120, c.numNote));   // a fresh process state
        nf::GameConstants::BOX_SIZE = c.boxSize;
        rig.s.round->boxSpeed = c.boxSpeed;
        rig.Load();
        int handed = 0;
        float t = 0.0f;
        // Each row is asked for at the end of the one before. The loop ends when the limit is
        // reached and null comes back; at speed 0 that is the first call.
        while (auto* row = rig.s.music->getNextNotes(true, t)) {
            ++handed;
            EXPECT_NEAR(row->front().length, c.length, 1e-5f);
            t += row->front().length;
        }
        EXPECT_EQ(handed, c.rows) << c.numNote << " notes, speed " << c.boxSpeed;
    }
    nf::GameConstants::BOX_SIZE = oldBox;
}

TEST(MusicControllerComponent, RevivalReplayStepsByThisFramesTime) {
    // Four rows lie before 1.0 s, yet the count depends on the frame time: 1.0 / 0.25 makes four
    // steps, while 1.0 / 0.3 has room for three, which matches one group per step.
    const std::pair<float, int> cases[] = {{0.25f, 4}, {0.3f, 3}};  // frame times stay below the 1/3 s clamp
    for (auto [frame, groups] : cases) {
        ClockRig rig("mc_revival", 5.0f, ChartText({{0.1f, 0.2f, 0.3f, 0.4f, 3.0f}}));
        rig.Load();
        rig.h.Step(1, frame);
        EXPECT_EQ(rig.s.music->resetDataForRevival(1.0f), groups) << frame;
        EXPECT_TRUE(rig.s.music->CanStartGame());
    }
}

TEST(MusicControllerComponent, TimingConstantsAndCustomTempoAreTakenAtInit) {
    const float oldMusic = nf::GameConstants::MUSIC_DELAY_TIME, oldNote = nf::GameConstants::NOTE_DELAY_TIME;
    ClockRig rig("mc_const", 2.0f, ChartText({{1.0f}}, 128));   // a fresh process state
    // Both are changed after the rig is built and before Load, because Init takes them: the beat
    // delay is their sum, 0.1 + 0.2 = 0.3 s.
    nf::GameConstants::MUSIC_DELAY_TIME = 0.1f;
    nf::GameConstants::NOTE_DELAY_TIME = 0.2f;
    // The custom song's 97.8 wins over the chart's 128 and is cut to 97, not rounded to 98.
    rig.ctx->customSongData = std::make_shared<nf::AnalysisResult>(
        std::vector<nf::OnsetFeature>{}, std::vector<nf::BeatFeature>{{0.5f, 0.6f, 97.8f}}, 2.0f);
    rig.Load();
    EXPECT_FLOAT_EQ(rig.s.music->clock().BeatDelay(), 0.3f);
    EXPECT_EQ(rig.s.music->bpm(), 97) << "a custom song ticks at its first beat's tempo";
    nf::GameConstants::MUSIC_DELAY_TIME = oldMusic;
    nf::GameConstants::NOTE_DELAY_TIME = oldNote;
}

TEST(MusicControllerComponent, LoadErrorOnlyLogsAndTheRoundNeverStarts) {
    Folders f("mc_error");
    WriteChart(f.content, "gone", ChartText({{1.0f}}));
    nf::HeadlessHarness h;
    PlayScene s = PlayScene::Make();
    nf::Song song = PlainSong("gone");
    s.music->Init(song, s.round.get());
    s.music->LoadMusic(song);
    h.Step(10);
    EXPECT_TRUE(s.round->starts.empty());
    EXPECT_FALSE(s.music->CanStartGame());
    EXPECT_TRUE(h.log.contains("SongAudioLoadError"));
    EXPECT_FALSE(h.log.contains("Load song complete"));
}

TEST(MusicControllerComponent, InitChoosesTheBackEndByTheStagesVideoPlayer) {
    enum class Stage { None, VideoWithSitePlayer, PlainVideo };
    for (Stage kind : {Stage::None, Stage::VideoWithSitePlayer, Stage::PlainVideo}) {
        // Folders, harness and scene are new for each stage kind, so no video object from the pass
        // before can sway the choice.
        Folders f("mc_backend");
        WriteChart(f.content, "vid", ChartText({{1.0f}}));
        nf::HeadlessHarness h;
        PlayScene s = PlayScene::Make();
        if (kind != Stage::None) {
            nf::SceneObject* screen = nf::SceneObject::Create("StageVideo");
            s.round->stage.videoPlayer = screen->AddComponent<nf::VideoPlayer>();
            if (kind == Stage::VideoWithSitePlayer) screen->AddComponent<nf::YoutubeVideoPlayer>();
            s.round->hasStage = true;
        }
        s.music->Init(PlainSong("vid"), s.round.get());
        nf::MusicPlayer* chosen = s.music->musicPlayer.get();
        ASSERT_NE(chosen, nullptr);
        switch (kind) {
            case Stage::None: EXPECT_EQ(chosen, s.player.get()); break;
            case Stage::VideoWithSitePlayer:
                EXPECT_NE(dynamic_cast<nf::YoutubeVideoPlayer*>(chosen), nullptr);
                EXPECT_EQ(chosen->gameObject()->name, "StageVideo");
                break;
            case Stage::PlainVideo:
                EXPECT_NE(dynamic_cast<nf::MusicVideoPlayer*>(chosen), nullptr);
                EXPECT_EQ(chosen->gameObject(), s.object) << "added to the clock's own object";
                break;
        }
    }
}

class CountingTickable : public nf::MonoBehaviour, public nf::music::ITickable {
public:
    std::vector<float> at;
    void Tick(int bpm) override {
        at.push_back(nf::Time::time);
        EXPECT_EQ(bpm, 120);
    }
};

TEST(BeatTickerComponent, TicksItsListOnTheFirstFrameThenOncePerBeatUntilDestroyed) {
    nf::HeadlessHarness h;
    nf::RegisterMusicComponents();
    nf::SceneObject* a = nf::SceneObject::Create("A");
    nf::SceneObject* b = nf::SceneObject::Create("B");
    nf::SceneObject* plain = nf::SceneObject::Create("NoTickable");
    auto* ta = a->AddComponent<CountingTickable>();
    nf::Handle<CountingTickable> tb = b->AddComponent<CountingTickable>();
    auto* ticker = nf::SceneObject::Create("Ticker")->AddComponent<nf::BPMTick>();
    ticker->SetBpm(120);
    // An object without a tickable and an empty entry must be passed over without stopping the
    // ones around them.
    ticker->listTick = {a, b, plain, nullptr};
    h.Step(1, 0.1f);
    EXPECT_EQ(ta->at.size(), 1u) << "the first frame ticks";
    nf::Destroy(b);  // a listener that goes away is skipped
    h.Step(10, 0.1f);  // to 1.1 s: beats past 0.5 and 1.0
    EXPECT_EQ(ta->at.size(), 3u);
    EXPECT_FALSE(tb);
    nf::Destroy(ticker->gameObject());
    h.Step(10, 0.1f);
    EXPECT_EQ(ta->at.size(), 3u);
}

TEST(MusicControllerComponent, DisposeLetsGoOfThePlayerSoALateLoadReachesNoRound) {
    Folders f("mc_dispose");
    ASSERT_TRUE(WriteMp3(f.content / "MusicData" / "late.mp3", 1.0f));
    WriteChart(f.content, "late", ChartText({{0.5f}}));
    nf::HeadlessHarness h;
    PlayScene s = PlayScene::Make();
    nf::Song song = PlainSong("late");
    s.music->Init(song, s.round.get());
    s.music->LoadMusic(song);
    // The file is real audio and gets ten frames to arrive, so a player still tied to the round
    // would start it there.
    s.music->Dispose();  // the round left before the audio arrived
    h.Step(10);
    EXPECT_TRUE(s.round->starts.empty());
    EXPECT_FALSE(s.music->CanStartGame());
}

TEST(MusicControllerComponent, ASecondLoadSupersedesTheFirstOnesDownload) {
    Folders f("mc_twice");
    ASSERT_TRUE(WriteMp3(f.content / "MusicData" / "one.mp3", 1.0f));
    ASSERT_TRUE(WriteMp3(f.content / "MusicData" / "two.mp3", 2.0f));
    WriteChart(f.content, "one", ChartText({{0.5f}}));
    WriteChart(f.content, "two", ChartText({{0.5f}}));
    nf::HeadlessHarness h;
    PlayScene s = PlayScene::Make();
    nf::Song first = PlainSong("one"), second = PlainSong("two");
    s.music->Init(first, s.round.get());
    s.music->LoadMusic(first);
    // No frame runs between the two loads, so the first is still pending when the second replaces
    // it.
    s.music->Init(second, s.round.get());
    s.music->LoadMusic(second);
    h.Step(10);
    EXPECT_EQ(s.round->starts, std::vector<int>{1}) << "only the second load reports";
    EXPECT_NEAR(s.music->GetTotalTimePlay(), 2.0f, 0.05f);
}

}  // namespace
