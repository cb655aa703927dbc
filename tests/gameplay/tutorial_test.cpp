// The first-play lesson: every player note holds the music until a box is touched; the
// wrong-tap lesson comes once, and only while the round plays.
#include "round_fixture.hpp"

#include "foundation/game_constants.hpp"
#include "gameplay/dialog.hpp"
#include "gameplay/tutorial_controller.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

class TutorialTest : public RoundTest {
protected:
    TutorialController* tutorial = nullptr;
    void StartTutorialRound() {
        Load(MakeChart(Singles(4, 3.0f, 1.0f)));
        LevelController& lc = *LevelController::ins();
        lc.gameMode = GameMode::StoryMode;
        lc.currentSongId = 0;
        StepUntilPlaying();
        tutorial = gc->GetComponent<TutorialController>();
        ASSERT_NE(tutorial, nullptr);
    }
};

TEST_F(TutorialTest, AnUntouchedNoteHoldsTheMusicUntilABoxIsTouched) {
    StartTutorialRound();
    EXPECT_EQ(GameConstants::ISOPNINTU, 0);
    const float held = SecondsUntil([&] { return gc->gameState == GS::PAUSE_TUTORIAL; });
    ASSERT_GE(held, 0.0f) << "the first note holds the round";
    const float musicAt = gc->musicController->GetPlayTime();
    h->Step(120);
    EXPECT_EQ(gc->gameState, GS::PAUSE_TUTORIAL);
    EXPECT_FLOAT_EQ(gc->musicController->GetPlayTime(), musicAt) << "the music waits";
    gc->onTouchBox.Raise(nullptr);
    EXPECT_EQ(gc->gameState, GS::PLAYING);
    EXPECT_EQ(GameConstants::ISOPNINTU, 1);
}

TEST_F(TutorialTest, WrongTapLessonOnceAndOnlyWhilePlaying) {
    StartTutorialRound();
    gc->PauseTutorial();
    gc->onMissOrWrongTapBox.Raise(nullptr);
    EXPECT_FALSE(tutorial->isWrongTapShown) << "no lesson while the tutorial holds the round";
    gc->ResumeTutorial();
    gc->onMissOrWrongTapBox.Raise(nullptr);
    EXPECT_TRUE(tutorial->isWrongTapShown);
    const GS after = gc->gameState;
    gc->ResumeTutorial();
    gc->onMissOrWrongTapBox.Raise(nullptr);
    EXPECT_EQ(gc->gameState, GS::PLAYING) << "the lesson is not given twice";
    (void)after;
}

// A dialogue lesson holds the round with the game's lesson box, its text and its hint; closing
// the box plays on and takes the box and the hint away.
TEST_F(TutorialTest, ADialogueLessonShowsItsBoxAndHintUntilClosed) {
    StartTutorialRound();
    gc->onMissOrWrongTapBox.Raise(nullptr);
    ASSERT_EQ(gc->gameState, GS::PAUSE_TUTORIAL);
    Dialog* dialog = FindObjectOfType<Dialog>();
    ASSERT_NE(dialog, nullptr) << "the lesson's dialogue box";
    EXPECT_EQ(dialog->currentLine().text, "Careful! A tap on an empty lane costs health");
    EXPECT_TRUE(tutorial->currentHint.alive()) << "the warning mark";
    Handle<SceneObject> box(tutorial->lessonBox);
    ASSERT_TRUE(box.alive());
    for (int i = 0; i < 8 && gc->gameState == GS::PAUSE_TUTORIAL; ++i) dialog->OnSkip();
    EXPECT_EQ(gc->gameState, GS::PLAYING);
    h->Step(2);
    EXPECT_FALSE(box.alive());
    EXPECT_FALSE(tutorial->currentHint.alive());
}

}  // namespace
}  // namespace nf::test
