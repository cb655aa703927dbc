// The round's figures on the fixture stage: the preferences that replace them, and a bot
// round read off their animators (poses per lane and side, holds, misses, the idle beat, a
// haptic pulse per player hit).
#include <algorithm>

#include "support/bot_driver.hpp"
#include "engine/anim/animator.hpp"
#include "gameplay/map_data.hpp"
#include "platform/services.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

// Loads a round with its stage and reads what the figures did from the triggers they fired,
// instead of looking at the picture.
class StageFiguresTest : public RoundTest {
protected:
    // One test swaps in fake platform services, which are shared beyond the fixture. They are put
    // back here for every test, also after a failed ASSERT left the test early.
    void TearDown() override {
        platform::Services::UseDesktop();
        RoundTest::TearDown();
    }
    MapData* Stage() { return gc->GetMapData(); }
    // Loads the round and steps until the stage's figures are in place.
    void LoadFigures(const music::LevelData& chart) {
        Load(chart);
        // The figures are not in place right after Load, so up to 30 frames are allowed for it.
        // The loop ends early once the round is ready.
        for (int i = 0; i < 30 && !gc->isReady; ++i) h->Step(1);
        ASSERT_TRUE(gc->isReady);
    }
    static int Count(const Character* c, const std::string& trigger) {
        return static_cast<int>(std::count(c->firedTriggers.begin(), c->firedTriggers.end(), trigger));
    }
    // Keeps the order of the triggers and leaves out one kind. Idle fires on each beat and would
    // otherwise be mixed in between the poses that are compared.
    static std::vector<std::string> Without(const Character* c, const std::string& skipped) {
        std::vector<std::string> out;
        for (const auto& t : c->firedTriggers)
            if (t != skipped) out.push_back(t);
        return out;
    }
};

TEST_F(StageFiguresTest, PreferencesChooseTheFigures) {
    // The log is compared with this line as a whole. The table stores only the pointer from
    // c_str(), so the string has to live as long as the table.
    const std::string missing =
        "Character selection khong ton tai trong Resources/chars. Kiem tra lai id cua nhan vat trong "
        "CharacterSelectCell->characterModel";
    struct Case {
        const char* key;
        const char* value;     // nullptr: not stored
        const char* player;    // object names of the figures after loading
        const char* opponent;
        const char* companion;
        bool keyKept;
        const char* log;       // a line the loading logs, or ""
        const char* stage = "default-stage";
    };
    // keyKept tells whether the choice survives loading. The player's and companion's choices stay
    // stored, even an unknown one. The opponent's choice is used once: "rival-red" and
    // "nobody-here" are both gone afterwards. The ids "default-hero" and "default-map" replace
    // nothing and keep their keys.
    const Case cases[] = {
        {"InUseCharacter", nullptr, "Player", "Opponent", "Companion", false, ""},
        {"InUseCharacter", "hero-blue", "HeroBlue", "Opponent", "Companion", true, ""},
        {"OP-InUseCharacter", "rival-red", "Player", "RivalRed", "Companion", false, ""},
        {"PAL-InUseCharacter", "pal-green", "Player", "Opponent", "CompanionGreen", true, ""},
        {"InUseCharacter", "default-hero", "Player", "Opponent", "Companion", true, ""},
        {"OP-InUseCharacter", "", "Player", "Opponent", "Companion", true, ""},
        {"InUseCharacter", "nobody-here", "Player", "Opponent", "Companion", true, missing.c_str()},
        {"OP-InUseCharacter", "nobody-here", "Player", "Opponent", "Companion", false, missing.c_str()},
        {"InUseCharacter", "../maps/default", "Player", "Opponent", "Companion", true,
         "chars/: id \"../maps/default\" is not a safe file name; not loaded"},
        // A chosen stage keeps the song's figures; the choice is used once, found or not.
        {"MAP-InUseCharacter", "night-stage", "Player", "Opponent", "Companion", false, "", "night-stage"},
        {"MAP-InUseCharacter", "nowhere", "Player", "Opponent", "Companion", false,
         "Chosen stage nowhere is not found; the song's stage is used"},
        {"MAP-InUseCharacter", "../maps/default", "Player", "Opponent", "Companion", false,
         "maps/: id \"../maps/default\" is not a safe file name; not loaded"},
        {"MAP-InUseCharacter", "default-map", "Player", "Opponent", "Companion", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "<none>"));
        // The preference has to be stored before the chart is loaded, since loading is when it is
        // read.
        if (c.value) PlayerPrefs::SetString(c.key, c.value);
        LoadFigures(MakeChart(Singles(2, 2.0f, 0.5f)));
        MapData* stage = Stage();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->gameObject()->name, c.stage);
        // The replaced stage is gone: one stage stands under the background.
        EXPECT_EQ(stage->gameObject()->parent()->GetComponentsInChildren<MapData>(true).size(), 1u);
        // The figures are used through their pointers below, so the test stops here if one is
        // missing.
        ASSERT_TRUE(stage->myPlayer && stage->opPlayer && stage->companionPlayer);
        EXPECT_EQ(stage->myPlayer->gameObject()->name, c.player);
        EXPECT_EQ(stage->opPlayer->gameObject()->name, c.opponent);
        EXPECT_EQ(stage->companionPlayer->gameObject()->name, c.companion);
        for (Character* f : {stage->myPlayer.get(), stage->opPlayer.get(), stage->companionPlayer.get()}) {
            // A figure brought in from a preference must be switched on and stand directly under
            // the stage, like the stage's own.
            EXPECT_TRUE(f->gameObject()->activeInHierarchy()) << f->gameObject()->name;
            EXPECT_EQ(f->gameObject()->parent(), stage->gameObject());
        }
        // The replaced figures are gone: three figures stand on the stage.
        EXPECT_EQ(stage->gameObject()->GetComponentsInChildren<Character>(true).size(), 3u);
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.keyKept);
        if (*c.log) {
            EXPECT_TRUE(h->log.containsExact(c.log)) << c.log;
        }
        // Clears the stored choice so it cannot affect the next row. It has to come after the
        // HasKey check, which looks at what loading left behind.
        PlayerPrefs::DeleteAll();
        SetUp();
    }
}

TEST_F(StageFiguresTest, AChosenFigureStandsWhereTheStagesOwnStood) {
    LoadFigures(MakeChart(Singles(2, 2.0f, 0.5f)));
    // Foot position and sorting order are taken by value from the stage's own figure, because
    // SetUp prepares a new round before the chosen one is loaded.
    const glm::vec3 foot = Stage()->myPlayer->GetFootPosition();
    const int order = Stage()->myPlayer->GetSortingOrder();
    SetUp();
    PlayerPrefs::SetString("InUseCharacter", "hero-blue");
    LoadFigures(MakeChart(Singles(2, 2.0f, 0.5f)));
    EXPECT_NEAR(glm::distance(Stage()->myPlayer->GetFootPosition(), foot), 0.0f, 1e-4f);
    EXPECT_EQ(Stage()->myPlayer->GetSortingOrder(), order);
    // It idles on the round's beat like the stage's own figures, once per beat.
    EXPECT_EQ(Stage()->BeatListenerCount(), 3u);
}

TEST_F(StageFiguresTest, BotRoundSingsPerLaneAndSideWithAPulsePerPlayerHit) {
    // The fakes are put in before loading, so the whole round sends its haptics to the object that
    // counts them.
    auto fakes = platform::Services::UseFakes();
    const std::vector<NoteSpec> notes = {{1.0f, 2, 0.0f, true}, {1.25f, 1, 0.0f, false}, {1.5f, 0, 0.0f, true},
                                         {2.0f, 3, 0.0f, false}, {2.5f, 3, 0.0f, true}};
    LoadFigures(MakeChart(notes, 90));
    Character* hero = Stage()->myPlayer.get();
    Character* rival = Stage()->opPlayer.get();
    Character* pal = Stage()->companionPlayer.get();
    RoundBot bot(RoundBot::Mode::OnLine);
    bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 12);
    ASSERT_EQ(gc->perfectCount, 3);   // the player's three
    // The number in each pose is the note's lane, in the order the notes are played: the player
    // has lanes 2, 0, 3 and the opponent 1, 3.
    EXPECT_EQ(Without(hero, "Idle"), (std::vector<std::string>{"Sing2", "Sing0", "Sing3"}));
    EXPECT_EQ(Without(rival, "Idle"), (std::vector<std::string>{"Sing1", "Sing3"}));
    // The companion has no notes of its own, so it does nothing but idle.
    EXPECT_TRUE(Without(pal, "Idle").empty());
    EXPECT_EQ(fakes.haptics->played.size(), 3u);   // the rival's hits give none
    // Each beat restarts the idle loop at the chart's tempo: a 0.5 s clip in a 2/3 s beat.
    for (Character* c : {hero, rival, pal}) {
        EXPECT_FLOAT_EQ(c->currentBpm, 90.0f);
        EXPECT_FLOAT_EQ(c->animator->GetFloat("IdleSpeed"), 0.75f);
    }
}

TEST_F(StageFiguresTest, EachBeatRestartsTheIdleAtTheChartTempo) {
    LoadFigures(MakeChart(Singles(20, 1.0f, 0.5f), 90));
    StepUntilPlaying();
    ASSERT_TRUE(gc->isPlaying());
    Character* hero = Stage()->myPlayer.get();
    Character* pal = Stage()->companionPlayer.get();
    // Idles may already have fired before this point, so only the difference is measured.
    const int before = Count(pal, "Idle");
    // 90 bpm is 1.5 beats a second, and 1.5 x 4 = 6. One beat more or less is allowed because the
    // stretch need not begin on a beat.
    h->Step(240, 1.0f / 60.0f);   // 4 s at 90 bpm: six beats
    const int beats = Count(pal, "Idle") - before;
    EXPECT_GE(beats, 5);
    EXPECT_LE(beats, 7);
    // Here the totals of the whole round are compared: both figures must have been given the same
    // beats.
    EXPECT_EQ(Count(hero, "Idle"), Count(pal, "Idle"));
}

TEST_F(StageFiguresTest, HoldsHoldTheLongPose) {
    LoadFigures(MakeChart({{1.0f, 0, 0.8f, true}, {1.0f, 2, 0.8f, false}}));
    RoundBot bot(RoundBot::Mode::OnLine);
    bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 10);
    // A held note fires one start and one end pose with its lane number, and no short Sing pose.
    // Both holds run at the same time, so this also shows that the two sides do not disturb each
    // other.
    EXPECT_EQ(Without(Stage()->myPlayer.get(), "Idle"), (std::vector<std::string>{"SingLongStart0", "SingLongEnd0"}));
    EXPECT_EQ(Without(Stage()->opPlayer.get(), "Idle"), (std::vector<std::string>{"SingLongStart2", "SingLongEnd2"}));
}

TEST_F(StageFiguresTest, AMissPlaysTheMissPoseAndTints) {
    LoadFigures(MakeChart({{1.0f, 1, 0.0f, true}}));
    Character* hero = Stage()->myPlayer.get();
    // Nobody plays, so the note is missed by itself. The loop stops in the very frame of the miss,
    // before a later idle beat can replace the last trigger.
    for (int i = 0; i < 60 * 6 && gc->missCount == 0; ++i) h->Step(1);
    ASSERT_EQ(gc->missCount, 1);
    EXPECT_EQ(hero->lastTrigger, "MissNote1");
    const Color tint = hero->bodyRenderer->color;
    // The miss colours the body right away, so the tint is read before another frame is stepped.
    EXPECT_NEAR(tint.r, 85.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(tint.g, 40.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(tint.b, 193.0f / 255.0f, 1e-5f);
    // The trigger is set in the frame of the miss, but the animator needs one more step to enter
    // the state.
    h->Step(1);
    EXPECT_EQ(hero->animator->GetCurrentAnimatorStateInfo(0).name, "MissNote1");
    // A miss by the player must not show on the opponent.
    EXPECT_EQ(Count(Stage()->opPlayer.get(), "MissNote1"), 0);
}

}  // namespace
}  // namespace nf::test
