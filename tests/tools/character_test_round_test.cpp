// The character-test round on the silent simulator clock: the sung pitch of the lane tapped,
// the wait at the line and what ends it, pausing while waiting, no loss from misses, the
// character's voices and base notes, the clock's end and the score line, the straight
// analytics key and the way back to the character list.
#include <cmath>

#include "engine/core/log.hpp"
#include "gameplay/health_bar.hpp"
#include "modes/character_test/character_test_simulator_game_controller.hpp"
#include "modes/mode_round_fixture.hpp"
#include "music/piano_sound.hpp"
#include "platform/analytics.hpp"
#include "tools/character_test/character_simulator.hpp"
#include "tools/stage_checks.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

// Plays rounds with one made-up character. SetUp fills the character after the base fixture is
// ready, LoadRound then builds the scene with it and steps until play has begun, and the tests
// drive the round through taps and frames.
class CharacterTestRoundTest : public ModeRoundTest {
protected:
    std::shared_ptr<analytics::MemoryRecorder> recorder;
    CharacterData character;

    void RegisterExtra() override { RegisterStageCheckComponents(); }
    // The config takes a copy of the character, so a test that wants different voices or base
    // notes must change the field before it calls LoadRound.
    void BeforeScene(LevelController& lc) override {
        auto config = std::make_shared<CharacterConfig>();
        config->characterData.push_back(character);
        lc.characterConfig = config;
        lc.currentCharacterIndex = 0;
    }
    void SetUp() override {
        ModeRoundTest::SetUp();
        recorder = analytics::Analytics::UseMemoryRecorder();
        character.characterID = "tester";
        // The two ways a lane can lack its own voice: an empty name, and a name with no clip
        // behind it.
        character.voices = {"", "no/such-clip"};
        character.instOffsets = {60, 60, 60, 60};
        // An override for a song the round does not play, so the round itself must end up with the
        // four 60s above.
        character.songData = {{"other-song", {40, 40, 40, 40}}};
    }
    CharacterTestSimulatorGameController& LoadRound(const music::LevelData& chart) {
        auto& r = Load<CharacterTestSimulatorGameController>(GameMode::CharacterTest, chart, true, true);
        StepUntilPlaying();
        EXPECT_TRUE(r.isPlaying());
        return r;
    }
    float LineY() { return gc->GetPerfectArea(false)->position().y; }
    // Steps frames until a box is active and returns the first one. The predicate stores the
    // pointer as it tests it; when the wait runs out the result is null, so callers assert on it
    // before use.
    BoxBase* FirstBox() {
        BoxBase* found = nullptr;
        StepUntil([&] {
            auto all = ActiveBoxes();
            return (found = all.empty() ? nullptr : all.front()) != nullptr;
        });
        return found;
    }
    float LaneX(int lane) { return gc->defaulBoxPos[size_t(lane)]->position().x; }
};

TEST(CharacterTestPitch, ALaneStepMovesThePitchBySixSemitones) {
    struct Case {
        int tapped, boxLane, midi, sung;
    };
    // The sung pitch is midi + 6 * (tapped - boxLane). Lane 3 on a lane 1 note of 60 gives 60 + 12
    // = 72, lane 0 gives 60 - 6 = 54, and the note's own lane leaves it at 60.
    const Case cases[] = {{3, 1, 60, 72}, {1, 1, 60, 60}, {0, 1, 60, 54}, {2, 0, 50, 62}};
    for (const Case& c : cases) {
        BoxBase box;
        box.lane = c.boxLane;
        box.midi = c.midi;
        EXPECT_EQ(CharacterTestSimulatorGameController::PitchForLane(c.tapped, box), c.sung)
            << c.tapped << " on " << c.boxLane;
    }
}

TEST_F(CharacterTestRoundTest, ATapOnLaneThreeSingsALaneOneNoteAnOctaveUp) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    // Set by hand on the spawned box, so that the expected 72 does not depend on the pitch the
    // chart helper gave the note.
    b->midi = 60;
    TapAt(LaneX(3), -3.0f);
    h->Step(2);
    ASSERT_TRUE(b->isTouched);
    EXPECT_EQ(r.lastSungMidi, 72);
    PianoSoundController* piano = PianoSoundController::Instance();
    ASSERT_FALSE(piano->soundPool.activeObjects().empty());
    AudioSource* voice = piano->soundPool.activeObjects().back()->GetComponent<AudioSource>();
    // Twelve semitones above the base note is one octave, and 2^(12/12) = 2, so the clip plays at
    // double speed.
    EXPECT_NEAR(voice->pitch(), 2.0f, 1e-4f) << "72 over the lane's base note 60";
    // An early tap jumped the music forward to the note.
    EXPECT_GE(r.musicController->GetPlayTime(), 2.0f - 1e-3f);
}

TEST_F(CharacterTestRoundTest, TheCharactersVoicesAndBaseNotesAreApplied) {
    LogCapture log;
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    (void)r;
    PianoSoundController* piano = PianoSoundController::Instance();
    ASSERT_GE(piano->customInstruments.size(), 2u);
    EXPECT_EQ(piano->customInstruments[0].path(), piano->Instrument1.path()) << "an empty voice: the fallback";
    EXPECT_EQ(piano->customInstruments[1].path(), piano->Instrument1.path()) << "a missing clip: the fallback";
    EXPECT_TRUE(log.contains("voice clip \"no/such-clip\" of lane 1 is missing"));
    // InstOffsets holds the base note of each lane; a tap's playback pitch is worked out against
    // it.
    EXPECT_EQ(piano->InstOffsets, (std::vector<int>{60, 60, 60, 60}));
    // GetInstOffsets prefers the entry for the given song and falls back to the character's own
    // offsets when the song has none.
    EXPECT_EQ(character.GetInstOffsets("other-song"), (std::vector<int>{40, 40, 40, 40}));
    EXPECT_EQ(character.GetInstOffsets("mode-song"), (std::vector<int>{60, 60, 60, 60}));
}

TEST_F(CharacterTestRoundTest, TheSongWaitsAtTheLineUntilAPressAndPausingThenGivesPause) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}, {4.0f, 2, 0.0f, true}}));
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    // PAUSE_TUTORIAL is the state of a round waiting at the line, distinct from PAUSE, which the
    // pause button gives.
    ASSERT_TRUE(StepUntil([&] { return r.gameState == GS::PAUSE_TUTORIAL; }));
    // The wait begins in the first frame that finds the box at or below 0.2 above the line. It
    // therefore stops at most one frame's travel, boxSpeed / 60, under that height; the two checks
    // bracket this, with 0.001 for rounding.
    EXPECT_LE(b->transform()->position().y, LineY() + 0.2f + 1e-3f);
    EXPECT_GT(b->transform()->position().y, LineY() + 0.2f - r.boxSpeed / 60.0f - 1e-3f) << "the first frame past";
    const float y = b->transform()->position().y;
    const float t = r.musicController->GetPlayTime();
    h->Step(30);
    EXPECT_EQ(r.gameState, GS::PAUSE_TUTORIAL);
    EXPECT_FLOAT_EQ(b->transform()->position().y, y) << "the song stands still";
    EXPECT_FLOAT_EQ(r.musicController->GetPlayTime(), t);
    // The note lies on lane 1 and the tap on lane 0: a press on another lane ends the wait too and
    // touches the waiting box.
    TapAt(LaneX(0), -3.0f);
    h->Step(2);
    EXPECT_TRUE(b->isTouched);
    EXPECT_EQ(r.gameState, GS::PLAYING);
    // Waiting again, then the pause button: PAUSE, not the wait.
    ASSERT_TRUE(StepUntil([&] { return r.gameState == GS::PAUSE_TUTORIAL; }));
    // Called during the second note's wait, where the state is already a kind of pause; PauseGame
    // has to replace it.
    r.PauseGame();
    EXPECT_EQ(r.gameState, GS::PAUSE);
}

TEST_F(CharacterTestRoundTest, NoNumberOfMissesEndsTheRound) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    // A stage may have no health bar; the 0 is then a filler that is never compared, since the
    // check below has the same guard.
    const float health = r.healthBar ? r.healthBar->currentHealth : 0.0f;
    // Fifty misses on each of the four lanes, with ResumeTutorial called after each one.
    for (int i = 0; i < 200; ++i) {
        r.MissNote(i % 4, 5.0f);
        r.ResumeTutorial();
    }
    h->Step(5);
    EXPECT_NE(r.gameState, GS::GAME_OVER);
    // PRE_GAME_OVER is the state NextLevel leaves behind, so this rules out a round that has begun
    // to finish as well as one that is lost.
    EXPECT_NE(r.gameState, GS::PRE_GAME_OVER);
    EXPECT_EQ(r.combo, 0);
    if (r.healthBar) {
        EXPECT_FLOAT_EQ(r.healthBar->currentHealth, health);
    }
}

TEST_F(CharacterTestRoundTest, ReportsStraightToAnalyticsAndGoesBackToTheCharacterList) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    // Takes the status to look for, so the same search serves for the Start event and, after
    // NextLevel, for the Complete event.
    auto started = [&](analytics::ProgressionStatus s) {
        for (const auto& e : recorder->Events())
            if (e.kind == analytics::EventKind::Progression && e.status == s && e.id == "song_index_0") return true;
        return false;
    };
    EXPECT_TRUE(started(analytics::ProgressionStatus::Start));
    EXPECT_NE(progress->name, "song_index_0") << "not through the progression reporter";
    r.NextLevel();
    EXPECT_EQ(r.gameState, GS::PRE_GAME_OVER);
    EXPECT_TRUE(started(analytics::ProgressionStatus::Complete));
    EXPECT_TRUE(StepUntil([&] { return SceneManager::activeSceneName() == "CharacterSelect"; }, 180));
}

TEST_F(CharacterTestRoundTest, TheSilentClockRunsPausesSeeksAndEndsAfterTheLastRow) {
    SceneObject* o = SceneObject::Create("Clock");
    auto* clock = o->AddComponent<CharacterSimulatorMusicController>();
    const music::LevelData chart = ModeChart({{50.0f, 0, 0.0f, true}, {100.0f, 1, 2.0f, true}, {100.0f, 2, 0.5f, true}});
    // Two notes start at 100 s, lasting 2 s and 0.5 s. The end time of 103 s lies 1 s after the
    // longer of them, though it is not the last one listed.
    EXPECT_FLOAT_EQ(*CharacterSimulatorMusicController::EndTimeOf(chart), 103.0f);
    // The chart goes in before LoadMusic, here and for the empty chart below; the Song passed
    // along is blank.
    clock->clock().levelData = chart;
    Song s;
    clock->LoadMusic(s);
    EXPECT_TRUE(clock->CanStartGame());
    clock->SetTimePlayMusic(102.9f);
    h->Step(3);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimePlay(), 102.9f) << "a seek does not run the clock";
    clock->PlayMusic();
    // Six frames of 1/60 s add 0.1 s, from 102.9 to 103.0.
    h->Step(6, 1.0f / 60.0f);
    EXPECT_NEAR(clock->GetCurrentTimePlay(), 103.0f, 1e-3f);
    // Sets the end time exactly, as six float additions may land a little to either side. At the
    // end time the song still counts as playing; the next frame passes it.
    clock->SetTimePlayMusic(103.0f);
    EXPECT_FALSE(clock->CheckEndSong()) << "at 103.0 s the song still plays";
    h->Step(1);
    EXPECT_TRUE(clock->CheckEndSong());
    // The test never pauses the clock itself: reaching the end has stopped it, and the ten frames
    // below must not move it.
    EXPECT_FALSE(clock->isSimulating);
    const float stopped = clock->GetCurrentTimePlay();
    h->Step(10);
    EXPECT_FLOAT_EQ(clock->GetCurrentTimePlay(), stopped) << "a pause stops the clock exactly";
    // A chart without rows never ends.
    music::LevelData empty;
    // A segment without rows gives no time to measure from, so EndTimeOf returns an empty result,
    // and even a position of a million seconds does not count as the end.
    empty.segments.emplace_back();
    EXPECT_FALSE(CharacterSimulatorMusicController::EndTimeOf(empty));
    clock->clock().levelData = empty;
    clock->LoadMusic(s);
    clock->SetTimePlayMusic(1e6f);
    EXPECT_FALSE(clock->CheckEndSong());
}

TEST(CharacterTestScoreLine, TheLineShowsSongSpeedScoreAndAccuracy) {
    struct Case {
        const char* song;
        float speed;
        long long score;
        float accuracy;
        const char* line;
    };
    // Speed shows at most one decimal: 1.0 becomes x1 and 1.25 becomes x1.3. Since 1.25 is exact
    // in binary, this pins halves as rounding up, where printf's usual round-half-to-even would
    // give 1.2. Scores get a comma every three digits.
    const Case cases[] = {
        {"First Light", 1.5f, 1234, 97.5f, "First Light | Speed:x1.5\n Score:1,234 | Accuracy:97.5%"},
        {"hilltop", 1.0f, 0, 100.0f, "hilltop | Speed:x1\n Score:0 | Accuracy:100%"},
        {"harbor", 1.25f, 1234567, 0.0f, "harbor | Speed:x1.3\n Score:1,234,567 | Accuracy:0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterTestGameUI::ScoreLine(c.song, c.speed, c.score, c.accuracy), c.line);
}

}  // namespace
}  // namespace nf::test
