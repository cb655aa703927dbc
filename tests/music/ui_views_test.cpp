// The views over the engine's widgets and the game's own stand-ins.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "music/ui_views.hpp"

namespace nf {
namespace {

// A component that is its own text view. It stores the text with an "own:" prefix, so reading it
// back shows whether the view chose this component or the Text beside it.
class OwnText : public MonoBehaviour, public ITextView {
public:
    std::string text;
    void SetText(const std::string& t) override { text = "own:" + t; }
    const std::string& GetText() const override { return text; }
};

// Can be written but offers no getter through its interface, so the test reads the public field
// directly.
class OwnLabel : public MonoBehaviour, public ITextLabel {
public:
    std::string text;
    void SetText(const std::string& t) override { text = t; }
};

enum class On { Nothing, UiText, WorldText, InputField, OwnTextOverUi, OwnLabel, ImageOnly };

TEST(UiViews, TextViewFindsTheTextOfItsObject) {
    struct Case {
        const char* name;
        On on;
        // Expected both for the view itself and for the result of SetText: writing succeeds
        // exactly when a target was found.
        bool found;
        // What GetText returns after "12:34" was written. It is empty both when there is no target
        // and when the target can't be read.
        const char* readBack;
    };
    const Case cases[] = {
        {"no text", On::Nothing, false, ""},
        {"ui text", On::UiText, true, "12:34"},
        {"world text", On::WorldText, true, "12:34"},
        {"input field", On::InputField, true, "12:34"},
        {"own view wins", On::OwnTextOverUi, true, "own:12:34"},
        {"write-only label", On::OwnLabel, true, ""},
        {"an image is no text", On::ImageOnly, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        SceneObject* o = SceneObject::CreateUI("Target");
        // Set only in the cases that add a Text and null in the others, so the checks through it
        // below depend on the case.
        Text* ui = nullptr;
        switch (c.on) {
            case On::Nothing: break;
            case On::UiText: ui = o->AddComponent<Text>(); break;
            case On::WorldText: o->AddComponent<WorldText>(); break;
            case On::InputField: o->AddComponent<InputField>(); break;
            // The Text is added first and the own view still wins, so the choice goes by the kind
            // of component and not by the order of adding.
            case On::OwnTextOverUi:
                ui = o->AddComponent<Text>();
                o->AddComponent<OwnText>();
                break;
            case On::OwnLabel: o->AddComponent<OwnLabel>(); break;
            case On::ImageOnly: o->AddComponent<Image>(); break;
        }
        TextView v = TextView::On(o);
        EXPECT_EQ(bool(v), c.found);
        EXPECT_EQ(v.SetText("12:34"), c.found);
        EXPECT_EQ(v.GetText(), c.readBack);
        if (c.on == On::UiText) {
            EXPECT_EQ(ui->text, "12:34");
        }
        if (c.on == On::OwnTextOverUi) {
            EXPECT_EQ(ui->text, "");  // untouched
        }
        // The view reads back an empty string here, so the label itself must show that the text
        // arrived.
        if (c.on == On::OwnLabel) {
            EXPECT_EQ(o->GetComponent<OwnLabel>()->text, "12:34");
        }
    }
}

TEST(UiViews, ValueViewTakesSlidersAndFilledImages) {
    struct Case {
        const char* name;
        bool slider;
        // No value means no Image is added at all, which is a different case from an Image that
        // isn't filled.
        std::optional<ImageType> image;
        bool found;
        float set, readBack;
    };
    // A value of 1.5 on the slider reads back as 1.0. Without a usable target SetValue returns
    // false, and GetValue gives 0 rather than the value just passed in.
    const Case cases[] = {
        {"slider", true, std::nullopt, true, 0.25f, 0.25f},
        {"slider clamps", true, std::nullopt, true, 1.5f, 1.0f},
        {"slider over its filled image", true, ImageType::Filled, true, 0.5f, 0.5f},
        {"filled image", false, ImageType::Filled, true, 0.75f, 0.75f},
        {"plain image", false, ImageType::Simple, false, 0.75f, 0.0f},
        {"nothing", false, std::nullopt, false, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        SceneObject* o = SceneObject::CreateUI("Target");
        Image* img = nullptr;
        if (c.image) {
            img = o->AddComponent<Image>();
            img->type = *c.image;
        }
        if (c.slider) o->AddComponent<Slider>();
        ValueView v = ValueView::On(o);
        EXPECT_EQ(bool(v), c.found);
        EXPECT_EQ(v.SetValue(c.set), c.found);
        EXPECT_FLOAT_EQ(v.GetValue(), c.readBack);
        // The view wrote 0.5, but the image keeps its fill of 1: with both present only the slider
        // is driven by the view.
        if (c.slider && img) {
            EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);  // the slider's, not the image's
        }
    }
}

TEST(UiViews, SortingOrderViewAndGoneTargets) {
    HeadlessHarness h;
    SceneObject* sprite = SceneObject::Create("Sprite");
    sprite->AddComponent<SpriteRenderer>();
    SortingOrderView v = SortingOrderView::On(sprite);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v.SetSortingOrder(12));
    EXPECT_EQ(sprite->GetComponent<SpriteRenderer>()->sortingOrder, 12);
    EXPECT_EQ(v.GetSortingOrder(), 12);
    EXPECT_FALSE(SortingOrderView::On(SceneObject::Create("Empty")));
    // The cast picks the overload for objects. A null object gives an empty view whose setter
    // returns false, so callers can chain the call without a check.
    EXPECT_FALSE(SortingOrderView::On(static_cast<SceneObject*>(nullptr)).SetSortingOrder(1));

    // A kept view reads as empty once its target is gone.
    SceneObject* label = SceneObject::Create("Label");
    label->AddComponent<WorldText>();
    // Taken while the label is alive; the checks after Destroy are about a view already held, not
    // about a new lookup.
    TextView text = TextView::On(label);
    Destroy(label);
    // No Step runs between Destroy and these checks, so the view must read as empty at once and
    // not from the next frame on.
    EXPECT_FALSE(text);
    EXPECT_FALSE(text.SetText("x"));
    Destroy(sprite);
    EXPECT_FALSE(v.SetSortingOrder(3));
    // The order was 12 while the sprite lived; -1 is the answer of a view without a target.
    EXPECT_EQ(v.GetSortingOrder(), -1);
    // A frame has to run through after both objects were destroyed.
    h.Step();
}

}  // namespace
}  // namespace nf
