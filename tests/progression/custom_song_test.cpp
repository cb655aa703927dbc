// Custom songs: the stage choice, the round's own song record, the analysis wait, the
// loading text, and the whole preparation from a chosen file to the game scene loading.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/scene.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "music/audio_test_support.hpp"
#include "foundation/custom_song.hpp"
#include "progression/custom_song_converter.hpp"
#include "platform/analytics.hpp"
#include "platform/file_picker.hpp"
#include "foundation/level_controller.hpp"
#include "services/ads_manager.hpp"
#include "support/recording_shell_port.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;

// ---- the rules ----

TEST(CustomStage, Choice) {
    struct C { const char* stored; bool listEmpty; const char* stage; bool store; };
    // "default-map" and the empty string both count as no choice, so a stage is drawn and marked
    // for storing. When the draw has nothing to give, the stage stays empty and store is false, so
    // the empty result is not written over the stored value.
    for (C c : {C{"default-map", false, "random-song", true}, C{"", false, "random-song", true},
                C{"week2-stage", false, "week2-stage", false}, C{"default-map", true, "", false}}) {
        // Counts how often the draw is called, because a draw whose result is thrown away would
        // not show in the returned choice.
        int draws = 0;
        CustomStageChoice got = ChooseCustomStage(c.stored, [&]() -> std::optional<std::string> {
            ++draws;
            if (c.listEmpty) return std::nullopt;
            return "random-song";
        });
        EXPECT_EQ(got.stageId, c.stage) << c.stored;
        EXPECT_EQ(got.store, c.store) << c.stored;
        EXPECT_EQ(draws, std::string(c.stage) == "week2-stage" ? 0 : 1) << "a chosen stage draws nothing";
    }
}

TEST(CustomStage, LoadingText) {
    struct C { float progress; const char* text; };
    // Percentages are cut and not rounded, so 0.999 shows 99% and 100% appears at a full 1. Yet
    // 0.9f, which lies slightly below 0.9, must still show 90%. Values outside 0 to 1 are held at
    // the ends, and a NaN reads as 0%.
    for (C c : {C{0.456f, "45%"}, C{0.999f, "99%"}, C{0.f, "0%"}, C{0.9f, "90%"}, C{1.f, "100%"},
                C{-0.2f, "0%"}, C{3.f, "100%"}, C{std::nanf(""), "0%"}}) {
        EXPECT_EQ(LoadProgressText(c.progress), c.text) << c.progress;
    }
}

TEST(CustomStage, AnalysisWait) {
    using S = CustomAnalysisStatus;
    struct C { bool done; AnalysisState state; bool result; float waited; S status; };
    // The limit is inclusive: a wait of exactly 75 s has timed out. A finished analysis is ready
    // when its state is Done and there is a result; Done without a result counts as failed, just
    // like a failed or cancelled one.
    for (C c : {C{false, AnalysisState::Running, false, 1.f, S::Running},
                C{false, AnalysisState::Running, false, 75.f, S::TimedOut},
                C{true, AnalysisState::Done, true, 80.f, S::Ready},   // done wins over the limit
                C{true, AnalysisState::Failed, false, 1.f, S::Failed},
                C{true, AnalysisState::Cancelled, false, 1.f, S::Failed},
                C{true, AnalysisState::Done, false, 1.f, S::Failed}}) {
        EXPECT_EQ(CheckCustomAnalysis(c.done, c.state, c.result, c.waited, 75.f), c.status);
    }
}

TEST(CustomStage, FileUrlEscapesEachSegment) {
    // The slashes have to survive while the names between them are escaped. An unescaped "#" would
    // begin a fragment and an unescaped "?" a query, and either would cut the path short.
    EXPECT_EQ(FileUrlFromPath("/home/me/My Songs/#1 hit?.mp3"), "file:///home/me/My%20Songs/%231%20hit%3F.mp3");
    // The title is the file name without folder and extension, taken from the plain path and not
    // from the escaped one. A path with no file name falls back to a fixed title.
    EXPECT_EQ(CustomSongTitle("/home/me/My Songs/#1 hit?.mp3"), "#1 hit?");
    EXPECT_EQ(CustomSongTitle("/"), "Custom song");
}

// A catalogue song whose times, singer, title and vocals all differ from what a custom record
// should hold, so a value carried over by mistake shows up in the checks.
Song CatalogueSong(std::string id) {
    Song s(id, "", "Catalogue " + id, "Band", false, false, true, true);
    s.startTime = 12.f;
    s.endTime = 40.f;
    s.week = 2;
    s.myCharacterIcon = "icons/hero";
    return s;
}

TEST(CustomSongRecord, OwnRecordKeepsTheStageButNotTheSongsTimesScoreOrFlags) {
    Song stage = CatalogueSong("hilltop");
    Song r = MakeCustomSongRecord(stage, "/music/night drive.ogg");
    EXPECT_EQ(r.id, "hilltop") << "the stage is maps/ + id";
    EXPECT_EQ(r.myCharacterIcon, "icons/hero");
    EXPECT_EQ(r.songName, "night drive");
    EXPECT_EQ(r.singer, "");
    EXPECT_EQ(r.startTime, 0.f) << "the player's clip is not cut";
    EXPECT_EQ(r.endTime, 0.f);
    EXPECT_FALSE(r.hasVocal);
    EXPECT_TRUE(r.unlock);
}

// The play context on its own, without the converter. The level controller is created after the
// audio world and destroyed before it. lc_ only points at that shared instance and must not be
// used after Destroy.
class PlayContextCustom : public audiotest::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        lc_ = &LevelController::Create();
        lc_->listSong = {CatalogueSong("hilltop"), CatalogueSong("sunrise")};
    }
    void TearDown() override {
        LevelController::Destroy();
        AudioWorld::TearDown();
    }
    LevelController* lc_ = nullptr;
};

TEST_F(PlayContextCustom, CustomRoundScoresApartAndLeavesTheCatalogueSongAlone) {
    lc_->customSongData = std::make_shared<AnalysisResult>();
    lc_->StartGame(GameMode::FreePlay, "sunrise", false);
    // The record is built from entry 1, the song the round was started with, so stage and current
    // song agree while the title and times are the custom file's.
    lc_->customSong = MakeCustomSongRecord(lc_->listSong[1], "/m/mine.wav");
    EXPECT_EQ(lc_->GetCurrentSong().songName, "mine") << "the round reads its own record";
    EXPECT_EQ(lc_->GetCurrentSong().startTime, 0.f);
    // One call, two things to check: the score lands under the custom key, and the stage song's
    // own best stays at zero.
    lc_->AddScore(900);
    EXPECT_EQ(GameStatic::getHighScore("sunrise"), 0) << "the stage song keeps its best";
    EXPECT_EQ(GameStatic::getHighScore(kCustomSongScoreKey), 900);
    EXPECT_TRUE(lc_->listSong[1].hasVocal);
    EXPECT_FLOAT_EQ(lc_->listSong[1].startTime, 12.f);

    lc_->ResetCustomSong();
    EXPECT_FALSE(lc_->IsCustomSong());
    EXPECT_FALSE(lc_->customSong.has_value());
    EXPECT_EQ(lc_->GetCurrentSong().songName, "Catalogue sunrise");
    // The same call as before now goes to the stage song, since the custom round has been reset.
    // The 900 from the custom round plays no part in it.
    lc_->AddScore(300);
    EXPECT_EQ(GameStatic::getHighScore("sunrise"), 300);
}

TEST_F(PlayContextCustom, RandomSongAndSceneNames) {
    // The draw is random, so it is repeated to make a result from outside the list likely to show.
    for (int i = 0; i < 20; ++i) {
        auto s = lc_->SetRandomSong();
        ASSERT_TRUE(s.has_value());
        EXPECT_TRUE(s->id == "hilltop" || s->id == "sunrise");
    }
    // Drawing a song does not select it: the current song id is the same as before the twenty
    // draws.
    EXPECT_EQ(lc_->currentSongId, 0);
    lc_->listSong.clear();
    // With no songs there is no index to draw, and the result is empty.
    EXPECT_FALSE(lc_->SetRandomSong().has_value());
    struct C { GameMode mode; const char* scene; };
    for (C c : {C{GameMode::FreePlay, "Game"}, C{GameMode::TwoVexler, "GameTwoVexler"},
                C{GameMode::StoryModeNoteUp, "GameDownToUp"}, C{GameMode::CharacterTest, "GameCharTestSimulator"}}) {
        lc_->gameMode = c.mode;
        // The function is static but reads the mode of the shared controller, which is why setting
        // it through lc_ is enough.
        EXPECT_EQ(LevelController::GetSceneGameName(), c.scene);
    }
}

// ---- the preparation, headless ----

// An advert manager that does what each test scripts.
class ScriptedAds : public AdsManager {
public:
    bool rewardWatched = true;
    bool interstitialShown = false;
    int rewardedAsks = 0;
    int interstitialAsks = 0;
    // Holds the close callback of an advert that counts as shown. The advert stays open until a
    // test calls it.
    Callback pendingClose;

    // Answers within the call and runs exactly one of the two callbacks, so a test can check the
    // outcome right after Continue without stepping frames.
    void ShowRewardedAd(Callback success, Callback fail, Callback, bool) override {
        ++rewardedAsks;
        if (rewardWatched) success();
        else fail();
    }
    // Reports first whether an advert was shown. If not, onClose is not called at all, so the
    // caller has to go on from the onShown(false) answer alone.
    void ShowAdsAndLoading(bool, ShownCallback onShown, Callback onClose) override {
        ++interstitialAsks;
        onShown(interstitialShown);
        if (interstitialShown) pendingClose = onClose;
    }
};

// A click track: a short noise-and-tone hit on every beat.
void WriteClickTrack(const fs::path& path, float bpm, float seconds) {
    const int rate = 22050;
    std::vector<float> pcm(size_t(seconds * rate), 0.f);
    // A fixed seed makes the same samples on every run, so the analysis results in the tests do
    // not vary. The unsigned arithmetic further down is meant to wrap around.
    uint32_t noise = 12345;
    // Beat length in samples: at 120 bpm it is 60 / 120 * 22050 = 11025.
    const int beat = int(60.f / bpm * rate);
    // The first hit comes half a second in, and the loop ends before a hit of 2000 samples could
    // run past the buffer. For 8 s at 120 bpm, 176400 samples hold 15 hits.
    for (int at = rate / 2; at + 2000 < int(pcm.size()); at += beat) {
        for (int i = 0; i < 2000; ++i) {
            noise = noise * 1664525u + 1013904223u;
            // The shift leaves 23 bits, so dividing by 2^22 gives 0 up to just under 2, and
            // subtracting 1 centres the noise between -1 and 1.
            float n = float(noise >> 9) / float(1u << 22) - 1.f;
            // By the last sample of a hit the envelope has fallen to about exp(-6.7), or 0.001, so
            // cutting it off there adds no audible second click.
            float env = std::exp(-float(i) / 300.f);
            // The weights 0.6 and 0.4 add up to 1, so a single hit stays within full scale when
            // written as 16-bit samples.
            pcm[size_t(at + i)] += env * (0.6f * n + 0.4f * std::sin(6.2831853f * 1000.f * float(i) / rate));
        }
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // The track has one channel, so the number of frames equals the number of samples.
    sf_writef_float(f, pcm.data(), sf_count_t(pcm.size()));
    // Closing completes the file on disk, which has to happen before the path is given to the
    // picker.
    sf_close(f);
}

// The whole preparation on a headless world, from picker to game scene. The converter type is a
// parameter so that a test can run the same flow with a converter that behaves differently.
template <class Converter = RhythmDataConverter>
class CustomFlow : public audiotest::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        // The picker is shared by the whole process. It is cleared before the converter listens to
        // it, so a path left by an earlier test cannot start a conversion here.
        platform::FilePicker::Main().ResetForTests();
        shell_.emplace();
        analytics_ = analytics::Analytics::UseMemoryRecorder();
        auto ads = std::make_unique<ScriptedAds>();
        // The plain pointer is taken before ownership moves to the manager. It is valid until
        // TearDown sets the instance to null.
        ads_ = ads.get();
        AdsManager::SetInstance(std::move(ads));
        lc_ = &LevelController::Create();
        lc_->listSong = {CatalogueSong("hilltop"), CatalogueSong("sunrise")};
        // One root object is enough, because the tests recognise the game by the name of the
        // active scene.
        SceneManager::RegisterScene("Game", [] { SceneObject::Create("GameRoot"); });

        select_ = SceneObject::Create("CharacterSelect")->AddComponent<CharacterSelect>();
        select_->gameObject()->SetActive(false);
        converter_ = SceneObject::Create("Menu")->AddComponent<Converter>();
        // Set before the first step, since that step runs the converter's Start.
        converter_->characterSelect = select_.get();
        Step();   // Start: the converter listens to the file picker

        song_ = dir_ / "night drive.wav";
        WriteClickTrack(song_, 120.f, 8.f);
    }
    // InterstitialGate calls this and SetUp itself between its cases, so the pair has to work more
    // than once within a test. The audio world goes last, after what was built on top of it.
    void TearDown() override {
        SceneManager::UnregisterScene("Game");
        AdsManager::SetInstance(nullptr);
        LevelController::Destroy();
        platform::FilePicker::Main().ResetForTests();
        shell_.reset();
        AudioWorld::TearDown();
    }
    // Steps frames (with a little wall time for the analyser's worker) until done() or
    // the wall-clock budget runs out.
    template <class Done>
    bool StepUntil(Done done, double wallSeconds = 30.0) {
        // The budget is wall time because the analysis worker runs in real time, while Step moves
        // simulated time. A count of frames would depend on the speed of the machine.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // The condition is tested before the clock, so a result that arrives in the last step
        // still counts as success.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool PrepareUpToCharacterSelect() {
        // A non-fatal check, because a fatal one cannot be used in a function that returns bool.
        // The wait below then reports the failure to the caller.
        EXPECT_TRUE(platform::FilePicker::Main().SetPendingPath(song_));
        // The handle is tested first, as the select screen belongs to the scene and may be gone.
        return StepUntil([&] { return select_ && select_->isOpen(); });
    }
    bool InGame() { return SceneManager::activeSceneName() == "Game"; }

    std::optional<test::RecordingShellPort> shell_;
    std::shared_ptr<analytics::MemoryRecorder> analytics_;
    ScriptedAds* ads_ = nullptr;
    LevelController* lc_ = nullptr;
    // Handles and not plain pointers, since a scene change can destroy these objects while the
    // test still refers to them.
    Handle<CharacterSelect> select_;
    Handle<Converter> converter_;
    fs::path song_;
};

using CustomSongFlow = CustomFlow<>;

TEST_F(CustomSongFlow, ChosenFileEndsInThePlayContextAndTheGameSceneLoads) {
    ASSERT_TRUE(PrepareUpToCharacterSelect());
    EXPECT_TRUE(h().log.contains("Onfile selected " + song_.string()));
    EXPECT_TRUE(h().log.contains("Onset count "));
    ASSERT_NE(lc_->customAudioClip, nullptr);
    // The play context shares the converter's clip object and does not load one of its own.
    EXPECT_EQ(lc_->customAudioClip, converter_->audioClip);
    EXPECT_NEAR(lc_->customAudioClip->length(), 8.f, 0.01f);
    ASSERT_NE(lc_->customSongData, nullptr);
    // The track holds 15 hits. Asking for 10 leaves room for an analysis that misses a few, and
    // the tempo below gets a margin of 5 bpm for the same reason.
    EXPECT_GE(lc_->customSongData->onsets().size(), 10u);
    ASSERT_TRUE(lc_->customSongData->FirstBeatBpm().has_value());
    EXPECT_NEAR(*lc_->customSongData->FirstBeatBpm(), 120.f, 5.f);
    EXPECT_TRUE(select_->isContinueShown());
    EXPECT_EQ(analytics_->Count("DataConvert:end-load-data"), 1u);
    EXPECT_FALSE(this->shell_->sceneLoadingShown);

    // The scripted advert succeeds inside this call, so the start event can be checked without a
    // frame in between.
    select_->Continue();   // the player confirms a character
    EXPECT_EQ(ads_->rewardedAsks, 1);
    EXPECT_EQ(analytics_->Count("DataConvert:start-game"), 1u);
    // Half a second at 60 frames per second, well inside the wait.
    Step(30);
    EXPECT_FALSE(InGame()) << "one second passes before the round starts";
    ASSERT_TRUE(StepUntil([&] { return InGame(); }, 10.0));

    EXPECT_EQ(ads_->interstitialAsks, 0) << "first plays carry no interstitial";
    const std::string stage = PlayerPrefs::GetString(kInUseStageKey, "");
    // No stage was chosen in this test, so one of the two catalogue songs is drawn and stored.
    // Either is right.
    EXPECT_TRUE(stage == "hilltop" || stage == "sunrise") << stage;
    EXPECT_EQ(lc_->gameMode, GameMode::FreePlay);
    ASSERT_TRUE(lc_->customSong.has_value());
    const Song current = lc_->GetCurrentSong();
    EXPECT_EQ(current.id, stage);
    EXPECT_EQ(current.songName, "night drive");
    EXPECT_EQ(current.startTime, 0.f);
    EXPECT_EQ(current.endTime, 0.f);
    EXPECT_FALSE(current.hasVocal);
    // The catalogue entries must come through the round unchanged: the custom title, times and
    // missing vocals belong to the record alone.
    for (const Song& s : lc_->listSong) {
        EXPECT_FLOAT_EQ(s.startTime, 12.f);
        EXPECT_TRUE(s.hasVocal);
    }
    EXPECT_NE(lc_->customSongData, nullptr) << "the custom song survives the scene change";
    EXPECT_NE(lc_->customAudioClip, nullptr);
}

TEST_F(CustomSongFlow, ARealStageIsUsedAsItIs) {
    // Stored before the file is chosen, so the preparation finds a real stage. "sunrise" is the
    // second song in the list, hence the id of 1 below.
    PlayerPrefs::SetString(kInUseStageKey, "sunrise");
    ASSERT_TRUE(PrepareUpToCharacterSelect());
    select_->Continue();
    ASSERT_TRUE(StepUntil([&] { return InGame(); }, 10.0));
    EXPECT_EQ(lc_->currentSongId, 1);
    EXPECT_EQ(lc_->GetCurrentSong().id, "sunrise");
    EXPECT_EQ(PlayerPrefs::GetString(kInUseStageKey, ""), "sunrise");
}

TEST_F(CustomSongFlow, NoRewardedAdvertKeepsThePlayerOnCharacterSelect) {
    ads_->rewardWatched = false;
    ASSERT_TRUE(PrepareUpToCharacterSelect());
    // Cleared so that the message found below can only come from this Continue.
    h().log.clear();
    select_->Continue();
    EXPECT_TRUE(h().log.contains("No ads avaiable now"));
    ASSERT_FALSE(this->shell_->toasts.empty());
    EXPECT_EQ(this->shell_->toasts.back(), "No ads! Please try again later!");
    // Two seconds, longer than the one-second wait before a round, so a start that was wrongly set
    // going would have reached the game scene by now.
    Step(120);
    EXPECT_FALSE(InGame());
    EXPECT_TRUE(select_->isOpen());
    ads_->rewardWatched = true;   // confirm again
    select_->Continue();
    EXPECT_TRUE(StepUntil([&] { return InGame(); }, 10.0));
}

TEST_F(CustomSongFlow, InterstitialGate) {
    struct C { int plays; bool shown; int asks; };
    // With a count of 1 no interstitial is asked for; with 2 it is. The second case asks but
    // nothing is shown, and the round has to go on without a close callback. The third shows one
    // and has to wait for it.
    for (C c : {C{1, false, 0}, C{2, false, 1}, C{5, true, 1}}) {
        SCOPED_TRACE(c.plays);
        // Ends the world SetUp made before the test body, or the previous case's, so that each
        // case starts from the menu with new counters.
        TearDown();
        SetUp();
        // Set once the new world is up, and before Continue leads to the point where the count
        // matters.
        PlayerProfilePrefs::SetGamePlayCount(c.plays);
        ads_->interstitialShown = c.shown;
        ASSERT_TRUE(PrepareUpToCharacterSelect());
        select_->Continue();
        // Seventy frames go just past the one-second wait, after which the interstitial is asked
        // for.
        Step(70);
        EXPECT_EQ(ads_->interstitialAsks, c.asks);
        if (c.shown) {
            Step(60);
            EXPECT_FALSE(InGame()) << "waits for the advert to close";
            ASSERT_TRUE(ads_->pendingClose);
            // Closing the advert is what lets the round go on; without this call the wait below
            // would run into its limit.
            ads_->pendingClose();
        }
        EXPECT_TRUE(StepUntil([&] { return InGame(); }, 10.0));
    }
}

TEST_F(CustomSongFlow, AFileThatIsNotAudioStopsWithAMessage) {
    // The name ends like a song's, so the picker takes the file. The failure comes later, when the
    // content is decoded.
    fs::path bad = dir_ / "notes.mp3";
    std::ofstream(bad) << "this is not a song";
    ASSERT_TRUE(platform::FilePicker::Main().SetPendingPath(bad));
    // The overlay is up as soon as the path is accepted, before a single frame has passed.
    EXPECT_TRUE(this->shell_->overlayShown);
    ASSERT_TRUE(StepUntil([&] { return !this->shell_->toasts.empty(); }, 10.0));
    EXPECT_TRUE(h().log.contains("File load error.\n"));
    EXPECT_FALSE(this->shell_->overlayShown) << "the overlay comes down";
    EXPECT_EQ(lc_->customSongData, nullptr);
    EXPECT_FALSE(select_->isOpen());
}

TEST_F(CustomSongFlow, LeavingBeforeConfirmingDropsTheCustomSong) {
    ASSERT_TRUE(PrepareUpToCharacterSelect());
    ASSERT_NE(lc_->customSongData, nullptr);
    // The round has not been confirmed, so the converter still owns the decision and takes the
    // song back from the play context when it goes. After a confirmation the same data has to
    // outlive the menu.
    Destroy(converter_->gameObject());   // back to another menu
    Step();
    EXPECT_EQ(lc_->customSongData, nullptr) << "the next ordinary round is not a custom one";
    EXPECT_EQ(lc_->customAudioClip, nullptr);
}

TEST_F(CustomSongFlow, ASecondFileReplacesTheFirst) {
    ASSERT_TRUE(PrepareUpToCharacterSelect());
    // Holding on to the first result keeps its memory in use, so the second cannot land at the
    // same address and the comparison below means something.
    auto first = lc_->customSongData;
    fs::path other = dir_ / "second.wav";
    // A length of 6 s instead of 8 tells the two clips apart.
    WriteClickTrack(other, 100.f, 6.f);
    ASSERT_TRUE(platform::FilePicker::Main().SetPendingPath(other));
    EXPECT_EQ(lc_->customSongData, nullptr) << "the first is dropped at once";
    ASSERT_TRUE(StepUntil([&] { return lc_->customSongData != nullptr; }));
    EXPECT_NE(lc_->customSongData, first);
    EXPECT_NEAR(lc_->customAudioClip->length(), 6.f, 0.01f);
}

// An analyser that never reports done.
class StuckConverter : public RhythmDataConverter {
public:
    // The analysis itself still runs as usual. Since its end is never reported, the time limit is
    // the one way out of the wait.
    bool IsAnalysisDone() const override { return false; }
};

using StuckAnalysisFlow = CustomFlow<StuckConverter>;

TEST_F(StuckAnalysisFlow, TimeLimitThenTheFailurePath) {
    // Set before the file is chosen, as the wait begins with the choice.
    converter_->analysisTimeLimit = 2.f;
    ASSERT_TRUE(platform::FilePicker::Main().SetPendingPath(song_));
    Step(60);
    EXPECT_TRUE(this->shell_->overlayShown) << "still waiting after one second";
    EXPECT_TRUE(this->shell_->toasts.empty());
    // With the 60 frames above this makes 2.5 s, past the limit of 2 s.
    Step(90);
    EXPECT_TRUE(h().log.contains("did not finish within 2 s"));
    // Exactly one message: the failure path must run once and not again on the frames after the
    // limit.
    ASSERT_EQ(this->shell_->toasts.size(), 1u);
    EXPECT_FALSE(this->shell_->overlayShown);
    EXPECT_EQ(lc_->customSongData, nullptr);
    EXPECT_FALSE(select_->isOpen());
}

}  // namespace
}  // namespace nf
