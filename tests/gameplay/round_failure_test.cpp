// A round that cannot be played ends through its error path: the reason logged as
// "Round error: <reason>" naming the file, recorded as the run's outcome, shown to the player,
// within a time limit; never a finished result and never an endless wait.
#include <fstream>
#include <functional>

#include "engine/core/run_status.hpp"
#include "gameplay/round_failure.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class RoundFailureTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        RunStatus::Reset();
    }
    void TearDown() override {
        RunStatus::Reset();
        RoundTest::TearDown();
    }

public:
    // The play scene as the player gets it: the scene's own music component loads the chart
    // and the audio from the data folder and the content.
    Song TheSong() const {
        Song s;
        s.id = s.fileId = s.songName = "bot-song";
        s.hasVocal = false;
        return s;
    }
    void LoadReal(bool knownSong) {
        LevelController& lc = *LevelController::ins();
        lc.listSong = {TheSong()};
        lc.currentSongId = knownSong ? 0 : 7;
        ASSERT_TRUE(h->LoadScene("Game"));
        gc = FindObjectOfType<GameController>();
        ASSERT_NE(gc, nullptr);
    }
    std::filesystem::path Data() const { return dir / "data"; }
    void WriteGoodChart() {
        const auto text = files::ReadFileText(files::ContentPath() / "Level" / "first_light.json");
        ASSERT_TRUE(text.has_value());
        WriteFile(Data() / "bot-song.json", *text);
    }
};

TEST_F(RoundFailureTest, EachUnplayableRoundEndsThroughItsErrorPathWithinTenSeconds) {
    struct Case {
        const char* name;
        std::function<void(RoundFailureTest&)> prepare;
        bool knownSong;
        const char* reasonNames;  // what the reason must name
    };
    const Case cases[] = {
        {"broken chart", [](RoundFailureTest& t) { WriteFile(t.Data() / "bot-song.json", "{\"bpm\": 120, \"track_1\": [ {"); },
         true, "\"bot-song.json\""},
        {"chart without notes",
         [](RoundFailureTest& t) {
             WriteFile(t.Data() / "bot-song.json", R"({"bpm": 120, "num_note": 0, "min_length": 1, "track_1": []})");
         },
         true, "no playable note"},
        {"missing audio", [](RoundFailureTest& t) { t.WriteGoodChart(); }, true, "\"MusicData/bot-song.mp3\""},
        {"broken audio",
         [](RoundFailureTest& t) {
             t.WriteGoodChart();
             WriteFile(t.Data() / "MusicData" / "bot-song.mp3", std::string(4096, '\x5a'));
         },
         true, "\"MusicData/bot-song.mp3\""},
        {"audio is a folder",
         [](RoundFailureTest& t) {
             t.WriteGoodChart();
             std::filesystem::create_directories(t.Data() / "MusicData" / "bot-song.mp3");
         },
         true, "\"MusicData/bot-song.mp3\""},
        {"unknown song id", [](RoundFailureTest&) {}, false, "unknown song id"},
        // What `--song ID` gives for an id nobody knows: a song of that id with no chart anywhere.
        {"song id without a chart", [](RoundFailureTest&) {}, true, "\"bot-song.json\" of song \"bot-song\" cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        LoadReal(c.knownSong);
        const float seconds = SecondsUntil([&] { return gc->HasRoundError(); }, 60 * 12);
        EXPECT_GE(seconds, 0.0f);
        EXPECT_LE(seconds, 10.0f);
        EXPECT_NE(gc->roundError.find(c.reasonNames), std::string::npos) << gc->roundError;
        EXPECT_TRUE(h->log.contains("Round error: " + gc->roundError));
        EXPECT_TRUE(RunStatus::failed());
        EXPECT_EQ(RunStatus::reason(), gc->roundError);
        EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::RoundError);
        // It stays stopped: no play, no finished result, no result record.
        h->Step(60 * 5);
        EXPECT_FALSE(gc->isPlaying());
        EXPECT_FALSE(gc->isStarted);
        EXPECT_FALSE(h->log.contains("Song end. Start bonus time"));
        EXPECT_TRUE(GameActivityCenter::Instance().pending.empty());
        EXPECT_NE(gc->gameUI->screen, GameUI::Screen::Result);
        TearDown();
        SetUp();
    }
}

TEST_F(RoundFailureTest, AudioThatNeverAnswersEndsTheRoundAtTheTimeLimit) {
    Load(MakeChart(Singles(4, 1.0f, 0.5f)));
    Virtual().loadFrames = 1 << 30;  // the audio never reports back
    const float seconds = SecondsUntil([&] { return gc->HasRoundError(); }, 60 * 40);
    EXPECT_NEAR(seconds, round_failure::AUDIO_LOAD_TIMEOUT, 0.1f);
    EXPECT_NE(gc->roundError.find("did not load within"), std::string::npos);
    EXPECT_TRUE(RunStatus::failed());
    ReleaseAudio();  // a late answer does not start a failed round
    h->Step(60 * 5);
    EXPECT_FALSE(gc->isStarted);
    EXPECT_FALSE(gc->isPlaying());
}

TEST_F(RoundFailureTest, APlayableRoundRecordsNoFailure) {
    Load(MakeChart(Singles(4, 0.5f, 0.5f)));
    StepUntilPlaying();
    EXPECT_TRUE(gc->isPlaying());
    EXPECT_FALSE(gc->HasRoundError());
    EXPECT_FALSE(RunStatus::failed());
}

}  // namespace
}  // namespace nf::test
