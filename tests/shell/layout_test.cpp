// Canvas fit, the banner strip, the show switches, the remote switch's scoped handler and
// the countdown label.
#include <gtest/gtest.h>

#include "engine/core/canvas.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/graphic.hpp"
#include "platform/remote_values.hpp"
#include "services/remote_config.hpp"
#include "shell/screen_layout.hpp"
#include "shell_widget_fixture.hpp"

namespace {

using nf::SceneObject;

class LayoutTest : public nf::test::ShellWidgetTest {};

// First checks the pure calculation, then the component, which remembers the last width it
// applied.
TEST_F(LayoutTest, ScalerMatchesWidthOnTallScreensAndHeightOnWideOnes) {
    struct Case {
        float w, hgt;
        std::optional<float> match;
    };
    const glm::vec2 ref{640.0f, 640.0f * 16.0f / 9.0f};
    // The reference is 9:16, or 0.5625. 1080x2340 is 0.46, narrower, so width is matched (0);
    // 1536x2048 is 0.75, wider, so height is matched (1). 1080x1920 equals the reference and
    // counts as tall. A zero side gives no value, so a caller has to handle the empty result.
    const Case cases[] = {{1080, 2340, 0.0f}, {1536, 2048, 1.0f}, {1080, 1920, 0.0f}, {0, 2048, std::nullopt},
                          {1536, 0, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(nf::CanvasScaleMatchModifier::MatchFor(ref, c.w, c.hgt), c.match);
    }
    SceneObject* canvas = SceneObject::CreateUI("Canvas");
    auto* scaler = canvas->AddComponent<nf::CanvasScaler>();
    auto* fit = canvas->AddComponent<nf::CanvasScaleMatchModifier>();
    fit->scaler = scaler;
    fit->Apply(1536, 2048);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
    // A marker value that Apply would not choose by itself: if it survives the next call, that
    // call wrote nothing. The height does change there, from 2048 to 900, so the width alone
    // decides whether the match is worked out again.
    scaler->matchWidthOrHeight = 0.5f;
    fit->Apply(1536, 900);   // same width: nothing changes
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
    fit->Apply(0, 0);        // no size: skipped, and the next real size still applies
    fit->Apply(1080, 2340);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

TEST_F(LayoutTest, BannerStripRaisesTheListedPartsAboveTheBanner) {
    nf::Screen::SetSize(640, 1138);   // a root canvas is as wide as the screen
    SceneObject* canvas = SceneObject::CreateUI("Canvas");
    canvas->AddComponent<nf::Canvas>();
    canvas->rectTransform()->sizeDelta = {640.0f, 1137.0f};
    SceneObject* panel = SceneObject::CreateUI("Panel", canvas);
    panel->rectTransform()->pivot = {0.5f, 0.5f};
    panel->rectTransform()->sizeDelta = {640.0f, 1000.0f};
    SceneObject* stripObj = SceneObject::CreateUI("Strip", canvas);
    SceneObject::CreateUI("Later", canvas);
    auto* strip = stripObj->AddComponent<nf::BannerArea>();
    strip->listReposition.emplace_back(panel->rectTransform());
    // Taken before the strip runs, to show later that the panel gives up height at its bottom edge
    // while its top edge stays put.
    const float top = panel->rectTransform()->offsetMax().y;

    // The strip's height is the canvas width times this ratio plus 10: 640 * 50 / 320 = 100, so
    // 110. The field is static, so the strip picks up a change on the next frame without being
    // told.
    nf::BannerArea::heightDevideWidth = 50.0f / 320.0f;
    h->Step(1);
    EXPECT_FLOAT_EQ(stripObj->rectTransform()->sizeDelta.y, 110.0f);
    EXPECT_FLOAT_EQ(panel->rectTransform()->offsetMin().y, 110.0f);
    EXPECT_FLOAT_EQ(panel->rectTransform()->offsetMax().y, top);

    // With no banner the 10 of padding remains. The panel's bottom edge comes back from 110 to 10,
    // so the strip sets the edge from the current height and does not add to the earlier offset.
    nf::BannerArea::heightDevideWidth = 0.0f;
    h->Step(1);
    EXPECT_FLOAT_EQ(stripObj->rectTransform()->sizeDelta.y, 10.0f);
    EXPECT_FLOAT_EQ(panel->rectTransform()->offsetMin().y, 10.0f);
    EXPECT_EQ(nf::BannerArea::ins.get(), strip);
}

TEST_F(LayoutTest, SafeAreaChildFollowsTheScreenAndAZeroCanvasIsSkipped) {
    SceneObject* canvas = SceneObject::CreateUI("Canvas");
    SceneObject* safe = SceneObject::CreateUI("SafeArea", canvas);
    canvas->AddComponent<nf::CanvasHelper>();
    h->Step(1);
    EXPECT_EQ(safe->rectTransform()->anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(safe->rectTransform()->anchorMax, glm::vec2(1.0f, 1.0f));
    int changes = 0;
    // The handler counts calls, so that one resize followed by one frame must notify exactly once.
    nf::CanvasHelper::onResolutionChange().push_back([&changes] { ++changes; });
    nf::Screen::SetSize(1920, 1080);
    h->Step(1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(nf::CanvasHelper::isLandscape);
    // ApplySafeArea is called directly here, without a frame, to reach the zero-size case by
    // itself. The anchors set earlier must survive it.
    nf::Screen::SetSize(0, 0);
    nf::CanvasHelper::Watchers().front()->ApplySafeArea();   // nothing to divide by: kept
    EXPECT_EQ(safe->rectTransform()->anchorMax, glm::vec2(1.0f, 1.0f));
}

TEST_F(LayoutTest, DisplaySwitchAndHideOnDisable) {
    SceneObject* own = SceneObject::Create("Switch");
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* sw = own->AddComponent<nf::ObjectDisplayController>();
    sw->listObjectsEnable.emplace_back(a);
    sw->listObjectsDisable.emplace_back(b);
    // Hide and Show are mirror images: the switch's own object goes with the enable list, and the
    // disable list gets the opposite state.
    sw->Hide();
    EXPECT_FALSE(own->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    sw->Show();
    EXPECT_TRUE(own->activeSelf() && a->activeSelf() && !b->activeSelf());

    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", parent);
    child->AddComponent<nf::HideOnDisable>();
    // Switching a parent off normally leaves the child's own flag set, so the child would return
    // with the parent. HideOnDisable clears that flag, and the child stays hidden until something
    // activates it again.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeSelf());
}

// Loading text changes the stored values, and NotifyLoaded then runs the handlers that apply them,
// so each check follows both calls. The value is accepted as a number (0) and as a string ("1").
TEST_F(LayoutTest, RemoteSwitchFollowsLoadsAndItsHandlerEndsWithItsScene) {
    SceneObject* cfgObj = SceneObject::Create("RemoteConfig");
    auto* cfg = cfgObj->AddComponent<nf::RemoteConfig>();
    SceneObject* button = SceneObject::Create("NoteUpButton");
    auto* sw = button->AddComponent<nf::ObjectEnableController>();
    sw->name = nf::ObjectEnableKey::NOTE_UP_MODE;
    h->Step(1);
    EXPECT_TRUE(button->activeSelf());   // no value: the default 1
    ASSERT_TRUE(nf::analytics::RemoteValues::Instance().LoadFromText(R"({"ONOTEUP": 0})", "test"));
    cfg->NotifyLoaded();
    EXPECT_FALSE(button->activeSelf());
    ASSERT_TRUE(nf::analytics::RemoteValues::Instance().LoadFromText(R"({"ONOTEUP": "1"})", "test"));
    // The button is inactive at this point, so its handler has to stay registered while the object
    // is hidden. If it were dropped on deactivation, no later load could bring the button back.
    cfg->NotifyLoaded();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(cfg->onRemoteConfigLoad.size(), 1u);
    nf::Destroy(button);
    // The count is read after a frame, once the destroyed button is gone. A handler left in the
    // list would act on a dead object at the next load.
    h->Step(1);
    EXPECT_EQ(cfg->onRemoteConfigLoad.size(), 0u);
    cfg->NotifyLoaded();   // no handler of the gone switch runs
    // The values sit in a shared instance that outlives this test, so the switch's key is cleared
    // for the tests that follow.
    nf::analytics::RemoteValues::Instance().Reset();
}

TEST_F(LayoutTest, CountdownShowsEachSecondAndEndsTheFrameAfterZeroAtTimeScaleZero) {
    SceneObject* o = SceneObject::Create("Countdown");
    auto* label = o->AddComponent<nf::Text>();
    auto* cd = o->AddComponent<nf::TimeCountDown>();
    h->Step(1);
    // Stopping scaled time proves that the countdown runs on unscaled time and would still work in
    // a paused game.
    nf::Time::timeScale = 0.0f;
    std::vector<std::string> texts;
    std::vector<int> ticks;
    int ends = 0;
    int endFrame = -1, zeroFrame = -1;
    cd->StartRun(3, [&](bool done) { EXPECT_TRUE(done); ++ends; endFrame = h->frame(); }, [&](int s) { ticks.push_back(s); });
    // Read before any frame runs: StartRun must write the first label itself. The tick callback
    // does not report that starting value, which is why ticks begins at 2 while texts begins at
    // "3".
    texts.push_back(label->text);
    // 300 frames are 5 seconds, enough for a count of 3, and they bound the loop if the end
    // callback does not come.
    for (int i = 0; i < 300 && ends == 0; ++i) {
        h->Step(1, 1.0f / 60.0f);
        if (texts.back() != label->text) {
            texts.push_back(label->text);
            if (label->text == "0") zeroFrame = h->frame();
        }
    }
    // The time scale is global, so it is put back before the checks and later tests find time
    // running.
    nf::Time::timeScale = 1.0f;
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(ticks, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ends, 1);
    // The label shows "0" for a whole frame before the end callback runs, so a callback that hides
    // the label does not swallow the zero.
    EXPECT_EQ(endFrame, zeroFrame + 1);
    EXPECT_EQ(cd->GetTime(), 0);
}

TEST_F(LayoutTest, CountdownWithUnitsAndColours) {
    SceneObject* o = SceneObject::Create("Countdown");
    auto* label = o->AddComponent<nf::Text>();
    auto* cd = o->AddComponent<nf::TimeCountDown>();
    cd->isTimeFormat = true;
    cd->prefixTxt = "Ends in ";
    cd->time = 65.0f;   // a scene value starts it on the first frame
    h->Step(1);
    EXPECT_TRUE(cd->isRunning);
    // 65 seconds split into 1 minute and 5 seconds, after the prefix.
    EXPECT_EQ(label->text, "Ends in 1m 5sec");
    cd->Stop();
    // Long enough for two more seconds to pass, so a countdown still running would have changed
    // the label.
    h->Step(120);
    EXPECT_EQ(label->text, "Ends in 1m 5sec");

    const nf::GameColor c(1.0f, 0.5f, 0.2f, 0.8f);
    // Scaling touches red, green and blue: 1.0 becomes 0.5 and 0.2 becomes 0.1, while alpha keeps
    // its 0.8. It returns a new colour, so the source is unchanged.
    const nf::GameColor half = c.ScaledColor(0.5f);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.1f);
    EXPECT_FLOAT_EQ(half.a, 0.8f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_STREQ(nf::ResultColors::failColor, "#FF0000");
}

}  // namespace
