// Option picker, tab bar, check box, counting number and frame animation.
#include <gtest/gtest.h>

#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/text/text_format.hpp"
#include <algorithm>
#include "foundation/game_constants.hpp"
#include "shell/widget_animations.hpp"
#include "shell/widgets.hpp"
#include "shell_widget_fixture.hpp"

namespace {

using nf::SceneObject;

// Builds small widget trees by hand, steps the headless harness and compares the widgets' public
// state. Most of the order in these tests comes from the component life cycle: fields are wired
// first, then a step or an activation lets the component start, and only then is it driven.
// Callbacks append to or count in locals of the test, which shows how often and with which index
// they fire. The second half does the same for the show, hide and typewriter animations, where
// frame counts stand for elapsed time.
class WidgetsTest : public nf::test::ShellWidgetTest {
protected:
    struct Picker {
        nf::CustomSelectOptionUI* ui;
        std::vector<int> nexts, previouses;
    };
    // Makes a picker of three options with both arrows. The callbacks keep references to the two
    // vectors, so the caller's vectors must live as long as the picker is used.
    nf::CustomSelectOptionUI* MakePicker(bool wrap, std::vector<int>& nexts, std::vector<int>& previouses) {
        SceneObject* root = SceneObject::Create("Picker");
        auto* ui = root->AddComponent<nf::CustomSelectOptionUI>();
        for (int i = 0; i < 3; ++i) ui->optionObjs.emplace_back(SceneObject::Create("Option" + std::to_string(i), root));
        ui->btnNext = SceneObject::Create("Next", root)->AddComponent<nf::Button>();
        ui->btnPrevious = SceneObject::Create("Previous", root)->AddComponent<nf::Button>();
        ui->isCircleLoop = wrap;
        ui->onNextAction = [&nexts](int i) { nexts.push_back(i); };
        ui->onPreviousAction = [&previouses](int i) { previouses.push_back(i); };
        // Stepped only after everything is wired, so the picker starts with its options, arrows
        // and callbacks in place.
        h->Step(1);
        return ui;
    }
};

TEST_F(WidgetsTest, PickerWithoutWrapStopsAtItsEnds) {
    std::vector<int> nexts, previouses;
    nf::CustomSelectOptionUI* ui = MakePicker(false, nexts, previouses);
    EXPECT_EQ(ui->GetCurrentSelection(), 0);
    EXPECT_TRUE(ui->optionObjs[0]->activeSelf());
    EXPECT_FALSE(ui->optionObjs[1]->activeSelf());
    EXPECT_TRUE(ui->btnNext->gameObject()->activeSelf());
    EXPECT_FALSE(ui->btnPrevious->gameObject()->activeSelf());
    // Invoking onClick directly stands for a tap. Two of them go from 0 to 1 to 2, the last
    // option, and each reports the index it arrives at.
    ui->btnNext->onClick.Invoke();
    ui->btnNext->onClick.Invoke();
    EXPECT_EQ(nexts, (std::vector<int>{1, 2}));
    EXPECT_FALSE(ui->btnNext->gameObject()->activeSelf());
    EXPECT_TRUE(ui->optionObjs[2]->activeSelf());
    ui->SelectNext();   // the hidden arrow's handler does nothing
    EXPECT_EQ(nexts, (std::vector<int>{1, 2}));
    EXPECT_EQ(ui->GetCurrentSelection(), 2);
    ui->SelectPrevious();
    EXPECT_EQ(previouses, (std::vector<int>{1}));
}

TEST_F(WidgetsTest, PickerWithWrapGoesRoundAndKeepsItsArrows) {
    std::vector<int> nexts, previouses;
    nf::CustomSelectOptionUI* ui = MakePicker(true, nexts, previouses);
    ui->btnPrevious->onClick.Invoke();
    // Stepping back from index 0 wraps to 2, and the step forward below wraps from 2 to 0.
    EXPECT_EQ(previouses, (std::vector<int>{2}));
    EXPECT_EQ(ui->GetCurrentSelection(), 2);
    EXPECT_TRUE(ui->btnPrevious->gameObject()->activeSelf());
    ui->SelectNext();
    EXPECT_EQ(nexts, (std::vector<int>{0}));
}

TEST_F(WidgetsTest, SetCurrentSelectionIgnoresTheCurrentAndInvalidIndices) {
    std::vector<int> nexts, previouses;
    nf::CustomSelectOptionUI* ui = MakePicker(false, nexts, previouses);
    // 0 is already selected, -1 lies below the range and 3 is one past the last of three options.
    for (int bad : {0, -1, 3}) {
        ui->SetCurrentSelection(bad);
        EXPECT_EQ(ui->GetCurrentSelection(), 0);
    }
    ui->SetCurrentSelection(2);
    EXPECT_EQ(ui->GetCurrentSelection(), 2);
    // A jump by index changes the selection without reporting it as a step forward.
    EXPECT_TRUE(nexts.empty());
}

TEST_F(WidgetsTest, TabHeadersKeepOneActiveWithItsLabelInTheMainColour) {
    SceneObject* bar = SceneObject::Create("Bar");
    bar->AddComponent<nf::TabController>();
    std::vector<nf::TabHeader*> headers;
    for (int i = 0; i < 2; ++i) {
        SceneObject* o = SceneObject::Create("Tab" + std::to_string(i), bar);
        auto* th = o->AddComponent<nf::TabHeader>();
        th->text = SceneObject::Create("Label", o)->AddComponent<nf::Text>();
        th->listObjActive.emplace_back(SceneObject::Create("On", o));
        th->objInActive = SceneObject::Create("Off", o);
        headers.push_back(th);
    }
    // This header has no TabController above it, so activating it later must not switch off the
    // active tab of the bar.
    SceneObject* alone = SceneObject::Create("Alone");
    auto* single = alone->AddComponent<nf::TabHeader>();
    h->Step(1);
    headers[0]->setActive(true);
    // Activating the second header must switch the first one off; the test never calls
    // setActive(false) itself.
    headers[1]->setActive(true);
    EXPECT_FALSE(headers[0]->active);
    EXPECT_TRUE(headers[1]->active);
    const auto& main = nf::GameConstants::MAIN_COLOR;
    EXPECT_EQ(headers[1]->text->color, nf::Color(main.r, main.g, main.b, main.a));
    EXPECT_EQ(headers[0]->text->color, nf::Color::white());
    EXPECT_FALSE(headers[0]->listObjActive[0]->activeSelf());
    EXPECT_TRUE(headers[0]->objInActive->activeSelf());
    single->setActive(true);
    EXPECT_TRUE(headers[1]->active);
}

TEST_F(WidgetsTest, CheckBoxToggleSwapsPicturesAndRewindsTheHiddenOne) {
    SceneObject* o = SceneObject::Create("Box");
    auto* box = o->AddComponent<nf::CheckBoxAnimation>();
    auto* on = SceneObject::Create("On", o)->AddComponent<nf::ImageAnimate>();
    auto* off = SceneObject::Create("Off", o)->AddComponent<nf::ImageAnimate>();
    on->spriteList = {"on0", "on1", "on2"};
    off->spriteList = {"off0", "off1", "off2"};
    // Without autoplay, a picture that is playing below can only have been started by the toggle.
    on->autoPlay = off->autoPlay = false;
    box->enable = on;
    box->disable = off;
    box->Init(true);
    // Init goes straight to the last picture of the chosen state instead of playing up to it.
    EXPECT_EQ(on->shownSprite, "on2");
    box->Toggle();
    EXPECT_FALSE(on->gameObject()->activeSelf());
    EXPECT_TRUE(off->gameObject()->activeSelf());
    EXPECT_TRUE(off->isPlaying);
    // No frame is stepped after the toggle, so the shown animation is still at its first picture,
    // and the hidden one is already rewound for its next turn.
    EXPECT_EQ(off->frameIndex, 0);
    EXPECT_EQ(on->shownSprite, "on0");
}

// step is the expected change per frame, (to - from) / (seconds * fps): 1000 over 50 frames gives
// 20, and counting down gives -20. For 3 over 60 frames the quotient is 0.05, and the step is
// raised to 1 so that the number still moves.
struct RunCase {
    double from, to;
    float seconds, fps;
    int64_t step;
};

TEST_F(WidgetsTest, NumberRunningStepsAndEndsExactlyOnItsTarget) {
    const RunCase cases[] = {
        {0, 1000, 1.0f, 50.0f, 20}, {0, 3, 1.0f, 60.0f, 1}, {1000, 0, 1.0f, 50.0f, -20},
        {0, 1000, 0.0f, 50.0f, 1000},   // no length: one step, no division by zero
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.to);
        SceneObject* o = SceneObject::Create("Number");
        auto* label = o->AddComponent<nf::Text>();
        auto* run = o->AddComponent<nf::NumberRunning>();
        const float dt = 1.0f / c.fps;
        // The expected step depends on the frame rate and is read right after startRun, so a frame
        // of the case's length has to run first.
        h->Step(1, dt);
        int finished = 0;
        std::vector<double> seen;
        run->startRun(c.from, c.to, c.seconds, [&finished] { ++finished; });
        EXPECT_EQ(run->stepPerFrame, c.step);
        // The longest case needs about 50 frames; the cap turns a run that never ends into a
        // failure instead of a hang.
        for (int i = 0; i < 200 && run->isRunning; ++i) {
            h->Step(1, dt);
            seen.push_back(run->numFrom);
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(run->numFrom, c.to);
        EXPECT_EQ(label->text, nf::text::ToText(c.to));
        // A rising run must grow on each frame, and a falling one must never grow.
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i] > seen[i - 1], c.to > c.from);
        h->Step(3, dt);
        EXPECT_EQ(finished, 1);
        nf::Destroy(o);
    }
}

TEST_F(WidgetsTest, NumberRunningFromEqualToFinishesOnceAndGroupsWithDots) {
    SceneObject* o = SceneObject::Create("Number");
    auto* label = o->AddComponent<nf::Text>();
    auto* run = o->AddComponent<nf::NumberRunning>();
    run->isDotFormat = true;
    run->setPrefix("+");
    run->setSuffic(" pts");
    h->Step(1);
    int finished = 0;
    // With equal ends there is no distance to cover, but the callback must still come, and only
    // once in the five frames below.
    run->startRun(1234567, 1234567, 1.0f, [&finished] { ++finished; });
    h->Step(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->text, "+1,234,567 pts");
}

TEST_F(WidgetsTest, ImageAnimateShowsEachFrameOnceWithoutLoopAndStopShowsTheLast) {
    SceneObject* o = SceneObject::Create("Anim");
    o->AddComponent<nf::Image>();
    auto* anim = o->AddComponent<nf::ImageAnimate>();
    anim->spriteList = {"f0", "f1", "f2", "f3"};
    anim->timeChange = 0.1f;
    anim->isLoop = false;
    std::vector<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        h->Step(1, 1.0f / 60.0f);
        // Records changes only. A picture lasts 0.1 s, about six frames, so four of them fit
        // easily into the 60 frames, and a loop would show up as a second "f0".
        if (shown.empty() || shown.back() != anim->shownSprite) shown.push_back(anim->shownSprite);
    }
    // Drops the empty name recorded if a frame passes before the first picture is shown.
    shown.erase(std::remove(shown.begin(), shown.end(), std::string()), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f3"}));
    EXPECT_FALSE(anim->isPlaying);
    anim->Play();
    // Eight frames are about 0.13 s, far from the last picture, so "f3" can only come from Stop.
    h->Step(8, 1.0f / 60.0f);
    anim->Stop();
    EXPECT_EQ(anim->shownSprite, "f3");
}

}  // namespace

#include "engine/ui/graphic.hpp"
#include "gameplay/text_animation.hpp"
#include "shell/show_animations.hpp"

namespace {

class ShowAnimTest : public nf::test::ShellWidgetTest {};

TEST_F(ShowAnimTest, ZoomOutStartsInvisibleAndGrowsOnEveryEnable) {
    nf::SceneObject* o = nf::SceneObject::CreateUI("Panel");
    // Inactive while the component is added, so that its first enable happens at the
    // SetActive(true) below.
    o->SetActive(false);
    auto* anim = o->AddComponent<nf::ShowAnimation>();
    o->SetActive(true);
    // The full size is remembered before the object is shrunk. The second enable relies on it,
    // since by then the scale itself is 0.
    EXPECT_EQ(anim->shownScale, glm::vec3(1.0f));
    h->Step(1);
    EXPECT_LT(o->transform()->localScale().x, 0.2f);
    h->Step(40);
    EXPECT_FLOAT_EQ(o->transform()->localScale().x, 1.0f);
    o->SetActive(false);
    EXPECT_FLOAT_EQ(o->transform()->localScale().x, 0.0f);
    o->SetActive(true);
    h->Step(40);
    EXPECT_FLOAT_EQ(o->transform()->localScale().x, 1.0f);
}

TEST_F(ShowAnimTest, FadeKeepsFullOpacityWhenHiddenAndHideAnimationFadesOut) {
    nf::SceneObject* o = nf::SceneObject::CreateUI("Panel");
    o->SetActive(false);
    auto* img = o->AddComponent<nf::Image>();
    auto* anim = o->AddComponent<nf::ShowAnimation>();
    // Set before activation, because the enable picks the animation; the zoom test shows that the
    // default works on the scale.
    anim->showAnimType = nf::ShowAnimType::FADE;
    o->SetActive(true);
    h->Step(2);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    anim->HideAnimation();
    h->Step(40);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
}

TEST_F(ShowAnimTest, TransformVariantMovesUpFromBelow) {
    nf::SceneObject* o = nf::SceneObject::Create("Prop");
    o->SetActive(false);
    // Placed before the first activation, because this is the position the animation has to end
    // on.
    o->transform()->SetLocalPosition({1.0f, 2.0f, 0.0f});
    auto* anim = o->AddComponent<nf::ShowAnimationTranform>();
    anim->showAnimType = nf::ShowTransformAnimType::MOVE_FROM_BOTTOM;
    o->SetActive(true);   // wakes at its place, jumps 3000 below, then moves up
    h->Step(1);
    EXPECT_LT(o->transform()->localPosition().y, 2.0f);
    h->Step(40);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().x, 1.0f);
}

TEST_F(ShowAnimTest, TypewriterRevealsTwentyCharactersInOneSecondKeepingTagsWhole) {
    // Only visible characters count. One gives the opening tag and "a"; two also take in the
    // closing tag that directly follows "b", so no tag is cut.
    EXPECT_EQ(nf::TextAnimation::RevealPrefix("<color=#FF4D6A>ab</color>c", 1), "<color=#FF4D6A>a");
    EXPECT_EQ(nf::TextAnimation::RevealPrefix("<color=#FF4D6A>ab</color>c", 2), "<color=#FF4D6A>ab</color>");
    nf::SceneObject* o = nf::SceneObject::Create("Lyric");
    auto* anim = o->AddComponent<nf::TextAnimation>();
    anim->textUI = o->AddComponent<nf::Text>();
    const std::string line = "twenty characters!!!";
    ASSERT_EQ(line.size(), 20u);
    anim->Play(line);
    h->Step(30, 1.0f / 60.0f);
    // After half a second about ten characters are due; the wide bounds only require the text to
    // be partly shown.
    EXPECT_GT(anim->textUI->text.size(), 5u);
    EXPECT_LT(anim->textUI->text.size(), 20u);
    h->Step(32, 1.0f / 60.0f);
    // 62 frames are just over the full second. By then the object has switched itself off, with
    // the whole line left in the label.
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(anim->textUI->text, line);
    // With the animation off, Play shows the whole text without a frame passing and switches the
    // object on again.
    anim->isPlayAnimation = false;
    anim->Play("at once");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(anim->textUI->text, "at once");
}

}  // namespace
