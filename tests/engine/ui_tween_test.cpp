/*
 * Starts the tween shortcuts for widgets in a headless scene and checks the values they leave
 * behind. Five tweens of 0.5 s run together and are looked at midway and after their end. Two more
 * are then cut short, one by a kill and one by destroying the object it works on.
 */
#include <gtest/gtest.h>

#include "ui_test_util.hpp"

namespace nf {
namespace {

using uitest::MakeCanvas;
using uitest::MakeUi;

TEST(UiTweens, ShortcutsReachTheirEndValues) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* o = MakeUi("W", canvas, {0, 0}, {400, 400});
    auto* img = o->AddComponent<Image>();
    auto* group = o->AddComponent<CanvasGroup>();
    SceneObject* t = MakeUi("T", o, {0, 0}, {100, 100});
    auto* text = t->AddComponent<Text>();
    SceneObject* s = MakeUi("S", canvas, {0, 0}, {100, 10});
    auto* slider = s->AddComponent<Slider>();
    SceneObject* c = SceneObject::CreateUI("Content", o);
    c->rectTransform()->sizeDelta = {0, 1600};
    c->rectTransform()->anchorMin = {0, 1};
    c->rectTransform()->anchorMax = {1, 1};
    c->rectTransform()->pivot = {0.5f, 1};
    auto* scroll = o->AddComponent<ScrollRect>();
    scroll->content = c->rectTransform();
    std::vector<float> sliderSeen;
    slider->onValueChanged.AddListener([&sliderSeen](float v) { sliderSeen.push_back(v); });
    h.Step();

    UiTweens::FillAmount(img, 0.4f, 0.5f);
    UiTweens::ColorTo(text, Color{1, 0, 0, 1}, 0.5f);
    UiTweens::Fade(group, 0.0f, 0.5f);
    UiTweens::Value(slider, 0.6f, 0.5f);
    UiTweens::VerticalNormalizedPosition(scroll, 0.0f, 0.5f);
    // At 60 frames a second 15 frames are 0.25 s, so the fill is still between 1 and 0.4. The 20
    // frames after that pass the 0.5 s mark.
    h.Step(15);
    EXPECT_GT(img->fillAmount, 0.4f);
    EXPECT_LT(img->fillAmount, 1.0f);
    h.Step(20);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.4f);
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EXPECT_GT(sliderSeen.size(), 2u) << "listeners follow the tween";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
    // The content is 1600 high in a 400 view, so its bottom is reached at 1600 - 400 = 1200.
    EXPECT_NEAR(c->rectTransform()->anchoredPosition.y, 1200, 1e-2);

    // Kill by target, and a destroyed target ends its tweens.
    UiTweens::Fade(img, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweeningTarget(img));
    // The count is 1 because the earlier fill tween on this image has already finished.
    EXPECT_EQ(Tweens::KillByTarget(img), 1);
    UiTweens::Fade(text, 0.0f, 1.0f);
    h.Step(2);
    Destroy(t);
    h.Step(2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace nf
