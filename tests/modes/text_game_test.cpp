// The letter game: the text drawn for a time limit, the slots and shuffled buttons, the
// order of the outcome events, wrong letters, the countdown, foreign taps, letters without
// frames, and the stage hook that starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"
#include "gameplay/gameplay_registration.hpp"
#include "modes/modes_registration.hpp"
#include "modes/text_game/text_game_controller.hpp"
#include "music/animation_tool.hpp"

namespace nf {
namespace {

// Builds a small letter game by hand: five slots with a cover each, five tappable letter buttons,
// a countdown and the frame names. PlayText starts a puzzle with a known text, ButtonOf finds a
// button by its letter because the order is shuffled, and Tap presses it. The outcome listeners
// append to one shared list, so the tests can check the order of events as well as their presence.
class TextGameTest : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessHarness> h;
    TextGameController* game = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        gameplay::RegisterRoundAndBelow();
        RegisterModeComponents();
        h = std::make_unique<HeadlessHarness>();
        RegisterModeComponents();   // the harness reset the hooks: set the letter game's again
        SceneObject* root = SceneObject::Create("TextGame");
        SceneObject::Create("Panel", root);
        game = root->AddComponent<TextGameController>();
        game->timeCountDown = SceneObject::Create("Countdown", root)->AddComponent<TimeCountDown>();
        for (int i = 0; i < 5; ++i) {
            SceneObject* slot = SceneObject::Create("Slot" + std::to_string(i), root);
            // The cover has to be the slot's first child: the tests look it up with GetChild(0) to
            // see whether a letter was revealed.
            SceneObject::Create("Cover", slot);
            game->missingTextList.emplace_back(slot->AddComponent<ImageAnimate>());
            SceneObject* button = SceneObject::Create("Button" + std::to_string(i), root);
            button->AddComponent<Text>();
            button->AddComponent<OnTapSprite>();
            game->textList.emplace_back(button);
        }
        // Stops at Y on purpose. Z is the letter without frames that a later test plays.
        for (char c = 'A'; c <= 'Y'; ++c) game->missingAlphaBet.push_back(std::string("TextGame/") + c + "1");
        game->missingAlphaBet.push_back("TextGame/1QUESTION1");
        game->missingAlphaBet.push_back("TextGame/1QUESTION2");
        // Makes a listener that records its label. The labels are string literals, so the pointer
        // it keeps stays valid however late the event fires.
        auto note = [this](const char* what) { return [this, what] { events.push_back(what); }; };
        game->onTrueText.AddListener(note("true"));
        game->onWrongText.AddListener(note("wrong"));
        game->onCompleteText.AddListener(note("complete"));
        game->onOutOfTime.AddListener(note("out of time"));
        game->onClose.AddListener(note("close"));
    }
    // The harness goes first, while the event list its listeners write to still exists.
    void TearDown() override { h.reset(); }

    // The only entry has the same time as the limit and a weight of 1, so the random draw can give
    // no other text. The time also becomes the countdown, in whole seconds.
    void PlayText(const std::string& text, float time = 10.0f) {
        game->dataConfig = {{time, 1.0f, {text}}};
        game->Play(static_cast<int>(time));
    }
    // The first shown button that carries the letter (nullptr when none).
    SceneObject* ButtonOf(char c) {
        for (size_t i = 0; i < game->textList.size(); ++i) {
            SceneObject* b = game->textList[i].get();
            // Hidden buttons are passed over, so a letter that can no longer be tapped is not
            // returned.
            if (b->activeSelf() && game->buttonLetters[i] == std::string(1, c)) return b;
        }
        return nullptr;
    }
    // The button must not be null, so tests ask only for letters the current text still offers.
    void Tap(SceneObject* button) { button->GetComponent<OnTapSprite>()->TapDown(); }
};

TEST_F(TextGameTest, TheTextIsDrawnAmongTheEntriesWithinTheLimit) {
    struct Case {
        std::vector<TextGameTextList> config;
        int limit;
        std::string text;
        int seconds;
    };
    // Each row has at most one entry within the limit, which makes the random draw predictable. An
    // entry at the limit counts, as 10 against 10 shows. With no usable entry the result is HAHA
    // with 12 seconds, even when the limit is 5 or 60.
    const std::vector<Case> cases = {
        {{{10.0f, 1.0f, {"SUN"}}, {30.0f, 1.0f, {"MOON"}}}, 5, "HAHA", 12},
        {{{10.0f, 1.0f, {"SUN"}}, {30.0f, 1.0f, {"MOON"}}}, 10, "SUN", 10},
        {{{10.5f, 1.0f, {"SUN"}}}, 11, "SUN", 10},   // the time cut to whole seconds
        {{{10.0f, 1.0f, {}}}, 10, "HAHA", 12},       // an unusable entry falls back
        {{}, 60, "HAHA", 12},
        {{{10.0f, 0.0f, {"SUN"}}}, 10, "HAHA", 12},  // no weight: r equals the total
    };
    for (const Case& c : cases) {
        game->dataConfig = c.config;
        // Drawing the text also sets the countdown, so this call has to come before the seconds
        // are read.
        EXPECT_EQ(game->RandomText(c.limit), c.text) << c.limit;
        EXPECT_EQ(game->countdownSeconds, c.seconds) << c.limit;
    }
}

TEST_F(TextGameTest, SpacesTakeNoSlotLongTextsAreCutAndTheButtonsHoldTheLetters) {
    struct Case {
        std::string text, played;
    };
    // GO ON keeps four letters once the space is dropped, and eight letters are cut to the five
    // slots there are. The order of rows matters: WHY? follows a five-letter text, so the fifth
    // slot and button must be hidden again.
    const Case cases[] = {{"GO ON", "GOON"}, {"ABCDEFGH", "ABCDE"}, {"WHY?", "WHY?"}};
    for (const Case& c : cases) {
        PlayText(c.text);
        EXPECT_EQ(game->currentText, c.played);
        std::string letters;
        for (size_t i = 0; i < game->textList.size(); ++i) {
            EXPECT_EQ(game->textList[i]->activeSelf(), i < c.played.size());
            EXPECT_EQ(game->missingTextList[i]->gameObject()->activeSelf(), i < c.played.size());
            // Hidden buttons are included on purpose. Their letter must be empty, or one left from
            // the previous text would spoil the comparison.
            letters += game->buttonLetters[i];
        }
        std::string a = letters, b = c.played;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "the buttons are the text's letters, shuffled";
    }
    // The question mark's slot shows the question frames.
    EXPECT_EQ(game->missingTextList[3]->frames,
              (std::vector<std::string>{"TextGame/1QUESTION1", "TextGame/1QUESTION2"}));
    // The last row played is still in place here, so slot 0 is the W and slot 3 the question mark.
    // An ordinary letter gets its own frames only.
    EXPECT_EQ(game->missingTextList[0]->frames, (std::vector<std::string>{"TextGame/W1"}));
}

TEST_F(TextGameTest, RightLettersUncoverTheSlotsAndTheLastOneClosesThenCompletes) {
    PlayText("HAH");
    Tap(ButtonOf('H'));   // either H answers the first letter
    EXPECT_FALSE(game->missingTextList[0]->gameObject()->GetChild(0)->activeSelf());
    Tap(ButtonOf('A'));
    Tap(ButtonOf('H'));
    // The game closes before it reports completion, so a listener for completion already finds it
    // closed.
    EXPECT_EQ(events, (std::vector<std::string>{"true", "true", "true", "close", "complete"}));
    EXPECT_FALSE(game->IsOpen());
}

TEST_F(TextGameTest, AWrongLetterEndsThePuzzleAndTheCountdownEndsItToo) {
    PlayText("SUN");
    // N does occur in SUN, but S is due first. A letter tapped out of turn is as wrong as a
    // foreign one, and a single mistake ends the puzzle.
    Tap(ButtonOf('N'));
    EXPECT_EQ(events, (std::vector<std::string>{"wrong", "close"}));
    // Cleared so that the second puzzle's events are not mixed with the first one's.
    events.clear();
    PlayText("SUN", 2.0f);
    EXPECT_EQ(game->timeCountDown->SecondsLeft(), 2);
    // Two seconds are 120 frames; the two extra frames cover the rounding that builds up when 1/60
    // is added many times.
    h->Step(60 * 2 + 2, 1.0f / 60.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"out of time", "close"}));
    EXPECT_FALSE(game->IsOpen());
}

TEST_F(TextGameTest, ForeignTapsAndLettersWithoutFramesDoNotBreakThePuzzle) {
    LogCapture log;
    PlayText("ZZ");   // no Z frames in the alphabet
    EXPECT_TRUE(game->missingTextList[0]->frames.empty());
    EXPECT_TRUE(log.contains("no frames for the letter \"Z\""));
    // An object that is not one of the letter buttons. Its tap, like a null one, must leave the
    // puzzle running and record no outcome.
    SceneObject* stranger = SceneObject::Create("Stranger");
    game->OnLetterTapped(stranger);
    game->OnLetterTapped(nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.contains("a tap from \"Stranger\", which is not a letter button; ignored"));
    // Missing frames affect only the picture: the letters still have buttons and the puzzle can be
    // finished.
    Tap(ButtonOf('Z'));
    Tap(ButtonOf('Z'));
    EXPECT_EQ(events.back(), "complete");
    // A tap after the end changes nothing.
    events.clear();
    // The button exists but the puzzle is over, so the tap must not report a second outcome.
    game->OnLetterTapped(game->textList[0].get());
    EXPECT_TRUE(events.empty());
}

TEST_F(TextGameTest, TheStageHookStartsTheSceneLetterGame) {
    ASSERT_TRUE(AnimationToolHooks::showTextGame);
    // The config is set by hand instead of through PlayText, because the hook itself must start
    // the game.
    game->dataConfig = {{10.0f, 1.0f, {"SUN"}}};
    EXPECT_TRUE(AnimationToolHooks::showTextGame(10));
    EXPECT_TRUE(game->IsOpen());
    EXPECT_EQ(game->currentText, "SUN");
    Destroy(game->gameObject());
    h->Step(1);
    // With the object destroyed and a frame stepped, the hook is still set but finds no game. It
    // has to answer false so that its caller knows that no puzzle was started.
    EXPECT_FALSE(AnimationToolHooks::showTextGame(10)) << "no letter game in the scene";
}

}  // namespace
}  // namespace nf
