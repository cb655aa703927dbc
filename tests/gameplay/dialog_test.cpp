// The story dialogue box: typing, voice blips, advancing and closing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/harness.hpp"
#include "engine/core/time.hpp"
#include "engine/core/process_state.hpp"
#include "gameplay/dialog.hpp"
#include "gameplay/screen_sound.hpp"

namespace nf::test {
namespace {

// Runs a real Dialog component under a headless harness and checks how its text becomes typed
// lines, voice blips, clicks and a single closed call. SetUp builds the box and points the voice
// and click hooks at vectors in the fixture; Open() then starts the dialogue, and the tests move
// time on with h.Step. The hooks are process-wide and capture the fixture, so they must not be
// called once it is gone.
constexpr const char* kThreeLines =
    R"({"dialogue":[{"portrait":"rival","text":"abcdefghijklmnopqrst","expression":"smile"},)"
    R"({"portrait":"hero","text":"Hi","expression":""},)"
    R"({"portrait":"rival","text":"Go!","expression":"idle"}]})";

class DialogTest : public ::testing::Test {
protected:
    HeadlessHarness h;
    Dialog* dialog = nullptr;
    SceneObject* box = nullptr;
    std::vector<float> blipTimes;
    std::vector<std::string> sounds;
    int closed = 0;

    void TearDown() override { ProcessState::ResetAll(); }

    void SetUp() override {
        box = SceneObject::Create("DialogBox");
        dialog = box->AddComponent<Dialog>();
        // 300 samples at 1000 per second. Both sides share the clip, so the blip spacing doesn't
        // depend on who speaks.
        dialog->opPlayerSound = AudioClip::Create("blip", 300, 1, 1000);  // 0.3 s
        dialog->myPlayerSound = dialog->opPlayerSound;
        dialog->dialogTextAsset = kThreeLines;
        Dialog::Voice() = [this](const AudioClipPtr&) { blipTimes.push_back(Time::time); };
        ScreenSound() = [this](const std::string& name) { sounds.push_back(name); };
    }
    // The lines come from dialogTextAsset; the path shows up in the error log when that text is
    // empty.
    void Open() { dialog->Load("maps/no-such-dialogue", [this] { ++closed; }); }
};

TEST_F(DialogTest, TwentyCharactersTypeInOneSecondWithBlipsEveryClipLength) {
    const float start = Time::time;
    Open();
    EXPECT_EQ(dialog->currentLine().speaker, "rival");
    h.Step(50, 0.02f);   // 1.0 s
    EXPECT_FALSE(dialog->IsTyping());
    EXPECT_EQ(dialog->shownText(), "abcdefghijklmnopqrst");
    ASSERT_EQ(blipTimes.size(), 3u);
    const float expected[] = {0.3f, 0.6f, 0.9f};
    // A blip can only fire on a frame, so the tolerance is just over one 0.02 s frame.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(blipTimes[i] - start, expected[i], 0.021f) << i;
    h.Step(20, 0.02f);
    EXPECT_EQ(blipTimes.size(), 3u) << "the voice stops with the line";
}

// A tap on the box and the Enter key press the box alike.
TEST_F(DialogTest, TapsCompleteThenAdvanceThenCloseOnce) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Enter" : "tap");
        closed = 0;
        sounds.clear();
        dialog->lineIndex = -1;
        box->SetActive(true);
        auto press = [&] {
            if (!byKey) return dialog->OnSkip();
            h.PressKey(Dialog::kNextLineKey);
            // The key needs a frame to be seen. One millisecond is short enough that "Go!", which
            // takes 0.15 s, is still typing when the test looks.
            h.Step(1, 0.001f);
        };
        Open();
        // 0.1 s types about two of the twenty characters, so the first press meets an unfinished
        // line.
        h.Step(5, 0.02f);
        press();                                // completes the typing line
        EXPECT_FALSE(dialog->IsTyping());
        EXPECT_EQ(dialog->shownText(), "abcdefghijklmnopqrst");
        press();                                // second line
        EXPECT_EQ(dialog->currentLine().speaker, "hero");
        EXPECT_TRUE(dialog->currentLine().playerSide);
        press();                                // completes "Hi"
        press();                                // third line, typing
        EXPECT_EQ(dialog->currentLine().text, "Go!");
        EXPECT_TRUE(dialog->IsTyping());
        press();                                // the last line typing: completes, stays open
        EXPECT_TRUE(box->activeSelf());
        EXPECT_EQ(closed, 0);
        press();                                // closes
        EXPECT_FALSE(box->activeSelf());
        EXPECT_EQ(closed, 1);
        press();                                // a closed box takes no tap and no key
        EXPECT_EQ(closed, 1);
        // Each press clicks; a key reaches no hidden box, so its last press makes no click.
        EXPECT_EQ(sounds, std::vector<std::string>(byKey ? 6 : 7, "clickText"));
    }
}

TEST_F(DialogTest, ClosedRunsOnceWhenHiddenOrDestroyed) {
    struct Case {
        const char* name;
        void (*close)(SceneObject*);
    } cases[] = {
        {"hidden", [](SceneObject* o) { o->SetActive(false); }},
        {"destroyed", [](SceneObject* o) { Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closed = 0;
        // Each case builds its own box, because destroying the fixture's would leave its pointers
        // dangling.
        SceneObject* o = SceneObject::Create(std::string("Box-") + c.name);
        Dialog* d = o->AddComponent<Dialog>();
        d->dialogTextAsset = kThreeLines;
        d->Load("", [this] { ++closed; });
        c.close(o);
        // The extra frames catch a late second call as well as a missing first one.
        h.Step(2, 0.02f);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(DialogTest, AMissingTextLogsAndClosesSoTheRoundGoesOn) {
    dialog->dialogTextAsset.clear();
    Open();
    // No frame has been stepped: the callback must already have run inside Load.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(h.log.contains("Error load text assets maps/no-such-dialogue"));
}

TEST_F(DialogTest, AutoRunAdvancesOneSecondAfterALine) {
    dialog->autoRun = true;
    dialog->dialogTextAsset = ":rival:abcd\n:hero:efgh";
    Open();
    h.Step(10, 0.02f);    // 0.2 s: first line typed
    EXPECT_FALSE(dialog->IsTyping());
    // 45 frames bring the total to 1.1 s, still short of the 1.2 s made up of 0.2 s typing and 1 s
    // pause.
    h.Step(45, 0.02f);
    EXPECT_EQ(dialog->lineIndex, 0);
    // Now at 1.3 s, past the pause.
    h.Step(10, 0.02f);
    EXPECT_EQ(dialog->lineIndex, 1);
}

TEST_F(DialogTest, ShortLinesAreSkipped) {
    dialog->dialogTextAsset = ":a\n\n:rival:Hello";
    Open();
    EXPECT_EQ(dialog->lineIndex, 2);
    EXPECT_EQ(dialog->currentLine().text, "Hello");
}

}  // namespace
}  // namespace nf::test
