// What a finished and a lost round push to the activity bus, for every play mode, with and
// without end animations: one finished-round activity where the mode's end of song pushes
// one, none where the mode pushes through its own steps, and one lost-round activity per
// game over.
#include "activity/game_activity_center.hpp"
#include "gameplay/map_data.hpp"
#include "support/bot_driver.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

class RoundPushesTest : public RoundTest {};

std::pair<int, int> CountPushes() {
    int completed = 0, lost = 0;
    for (auto& a : GameActivityCenter::Instance().pending) {
        completed += dynamic_cast<RoundCompletedActivity*>(a.get()) != nullptr;
        lost += dynamic_cast<RoundLostActivity*>(a.get()) != nullptr;
    }
    return {completed, lost};
}

TEST_F(RoundPushesTest, EachModePushesItsFinishedAndLostRounds) {
    struct Case {
        GameMode mode;
        int completed;  // finished-round activities pushed by the end of song
    };
    const Case cases[] = {
        {GameMode::FreePlay, 1},        {GameMode::StoryMode, 1},       {GameMode::EventMode, 0},
        {GameMode::Challenge, 0},       {GameMode::PadLeapsFreePlay, 1}, {GameMode::FreePlayShottingGame, 1},
        {GameMode::CharacterTest, 0},   {GameMode::FreePlayNoteUp, 1},  {GameMode::StoryModeNoteUp, 1},
        {GameMode::TwoVexler, 0},
    };
    for (bool withEndAnimation : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode)
                                              << (withEndAnimation ? " with" : " without") << " end animation");
            Load(MakeChart(Singles(3, 2.0f, 0.5f)));
            LevelController::ins()->gameMode = c.mode;
            StepUntilPlaying();
            ASSERT_TRUE(gc->mapData);
            if (withEndAnimation) gc->mapData->listEndAnimation.push_back(SceneObject::Create("EndPose"));
            GameActivityCenter::Instance().pending.clear();
            RoundBot bot(RoundBot::Mode::OnLine);
            bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 20);
            h->Step(60);
            ASSERT_EQ(gc->gameState, GameController::GameState::PRE_GAME_OVER);
            EXPECT_EQ(CountPushes(), std::make_pair(c.completed, 0));
            GameActivityCenter::Instance().pending.clear();
            gc->gameOver();
            EXPECT_EQ(CountPushes(), std::make_pair(0, 1));
            GameActivityCenter::Instance().pending.clear();
            SetUp();
        }
    }
}

}  // namespace
}  // namespace nf::test
