/*
 * Drives the UI widgets with simulated touches, wheel steps, keys and typed text, and checks
 * values, events and layout after the frames that handle them. Input is queued on the harness and
 * takes effect in the next Step, so the tests step between an action and its check. The canvas has
 * no scaler and its centre is at pixel (540, 960), from which the touch positions are worked out.
 * ScrollScene and FieldScene build the hierarchies that several tests share and collect what the
 * listeners report.
 */
#include <gtest/gtest.h>

#include "ui_test_util.hpp"

namespace nf {
namespace {

using uitest::Drag;
using uitest::MakeCanvas;
using uitest::MakeUi;
using uitest::Tap;

// ---- Slider ------------------------------------------------------------------------------------

TEST(UiSlider, PressAndDragSetTheValueAlongTheTrack) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* so = MakeUi("Slider", canvas, {0, 0}, {400, 40});   // x 340..740
    so->AddComponent<Image>();
    SceneObject* fill = SceneObject::CreateUI("Fill", so);
    fill->rectTransform()->Stretch();
    auto* s = so->AddComponent<Slider>();
    // The fill is stretched over the slider, and the slider moves its right anchor with the value.
    // That is why the test later expects anchorMax.x to be 1 at the full value.
    s->fillRect = fill->rectTransform();
    s->minValue = 0;
    s->maxValue = 100;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    h.Step();

    // The track starts at x 340 and is 400 wide, so x 440 is 100 / 400 = 25 % of the range 0..100.
    // The press alone sets the value, without a drag.
    h.Touch(0, TouchPhase::Began, {440, 960});
    h.Step();
    EXPECT_FLOAT_EQ(s->value(), 25.0f);
    h.Touch(0, TouchPhase::Moved, {640, 965});
    h.Step();
    EXPECT_FLOAT_EQ(s->value(), 75.0f);
    h.Touch(0, TouchPhase::Moved, {900, 965});   // beyond the end: clamped
    h.Step();
    EXPECT_FLOAT_EQ(s->value(), 100.0f);
    h.Touch(0, TouchPhase::Ended, {900, 965});
    h.Step();
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 1.0f);
    // Three reports for four touch events: the release at the place of the last move leaves the
    // value at 100 and reports nothing.
    EXPECT_EQ(seen, (std::vector<float>{25, 75, 100}));

    s->wholeNumbers = true;
    // Whole numbers round to the nearest, so 33.6 becomes 34 and is the fourth report. The silent
    // set to 10 that follows must leave the count at 4.
    s->SetValue(33.6f);
    EXPECT_FLOAT_EQ(s->value(), 34.0f);
    s->SetValueWithoutNotify(10);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.1f);
}

// ---- ScrollRect ---------------------------------------------------------------------------------

struct ScrollScene {
    // The click listener captures this, so a scene has to stay where it was built and must not be
    // copied or moved.
    HeadlessHarness h;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    ScrollScene() {
        SceneObject* canvas = MakeCanvas();
        SceneObject* view = MakeUi("View", canvas, {0, 0}, {400, 400});   // y 760..1160
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        SceneObject* c = SceneObject::CreateUI("Content", view);
        content = c->rectTransform();
        // The content is anchored to the top edge of the view with its pivot at its own top.
        // anchoredPosition.y is therefore 0 at the top and grows as the content moves up to show
        // later rows.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1200};
        SceneObject* b = MakeUi("Button", c, {0, -200}, {200, 100});
        // MakeUi anchors to the centre; moving the anchors to the top centre makes -200 count from
        // the top of the content. With the view top at y 1160 the button's centre starts at 1160 -
        // 200 = 960, the middle of the screen.
        b->rectTransform()->anchorMin = b->rectTransform()->anchorMax = {0.5f, 1};
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        h.Step();
    }
};

TEST(UiScrollRect, NormalizedPositionIsZeroAtTheBottomAndOneAtTheTop) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1.0f);   // content top at the view top
    struct Case {
        float set;
        float expectAnchoredY;
        float expectNormalized;
    };
    // The scroll range is 1200 - 400 = 800 and the position runs against it: y = (1 - n) * 800, so
    // 0.5 gives 400. Values outside 0..1 are clamped, so 1.5 acts as 1 and -2 as 0. The setter
    // acts at once, without a Step.
    const Case cases[] = {{0.0f, 800, 0.0f}, {0.5f, 400, 0.5f}, {1.0f, 0, 1.0f}, {1.5f, 0, 1.0f}, {-2.0f, 800, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        s.scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(s.content->anchoredPosition.y, c.expectAnchoredY, 1e-3);
        EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), c.expectNormalized, 1e-5);
    }
    // Moving the content past an edge from code is pulled back in the same frame.
    s.content->anchoredPosition.y = 5000;
    s.h.Step();
    EXPECT_NEAR(s.content->anchoredPosition.y, 800, 1e-3);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.0f, 1e-5);
}

TEST(UiScrollRect, ReportsPositionChanges) {
    ScrollScene s;
    std::vector<float> seen;
    s.scroll->onValueChanged.AddListener([&seen](glm::vec2 p) { seen.push_back(p.y); });
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    s.scroll->SetVerticalNormalizedPosition(0.25f);   // no change: no report
    // This has to be fatal, because reading seen[0] from an empty vector would be undefined.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-5);
}

TEST(UiScrollRect, DragScrollsWithoutClickingAndInertiaStaysClamped) {
    ScrollScene s;
    // Without inertia the content rests where the finger leaves it, which makes the distance
    // exact: 100 px of travel less the first 20 px step gives 80.
    s.scroll->inertia = false;
    // Drag up by 100 px in steps of 20: the first 10 px are the drag threshold... the view
    // follows from the frame the drag starts (at +20).
    Drag(s.h, {540, 960}, {540, 1060});
    EXPECT_NEAR(s.content->anchoredPosition.y, 80, 1e-3);
    EXPECT_EQ(s.clicks, 0) << "a drag over a button in a scroll view does not click it";
    // The tap is at y 1040. The button covered 910..1010 before the drag and covers 990..1090 now,
    // so a click here also shows that hit testing follows the scrolled content.
    Tap(s.h, {540, 1160 - 200 + 80});   // the button moved up with the content
    EXPECT_EQ(s.clicks, 1);

    // A fast fling keeps moving after release, slows down, and stops at the bottom edge.
    s.scroll->inertia = true;
    // The press starts at y 800, below the button, and moves 60 px a frame, well over the drag
    // threshold. The content still stands at 80 from the first drag.
    s.h.Touch(0, TouchPhase::Began, {540, 800});
    s.h.Step();
    for (int i = 1; i <= 3; ++i) {
        s.h.Touch(0, TouchPhase::Moved, {540, 800.0f + 60.0f * i});
        s.h.Step();
    }
    s.h.Touch(0, TouchPhase::Ended, {540, 980});
    s.h.Step();
    float atRelease = s.content->anchoredPosition.y;
    s.h.Step(5);
    EXPECT_GT(s.content->anchoredPosition.y, atRelease) << "inertia carries the content on";
    // 600 frames leave ample time for the fling to die out. The velocity must then be exactly
    // zero, not merely small, while the position stays within the 0..800 range.
    s.h.Step(600);
    EXPECT_EQ(s.scroll->velocity(), glm::vec2(0.0f));
    EXPECT_LE(s.content->anchoredPosition.y, 800.0f + 1e-3f);
    EXPECT_GE(s.scroll->verticalNormalizedPosition(), -1e-5f);
}

TEST(UiScrollRect, MouseWheelOverTheViewScrollsItAndStopsAtTheEdges) {
    ScrollScene s;
    s.scroll->scrollSensitivity = 100.0f;
    struct Case {
        glm::vec2 mouse;
        glm::vec2 steps;
        float expectY;
    };
    // Content 1200 in a 400 view: 0..800. A step towards the player shows later rows.
    const Case cases[] = {
        {{540, 960}, {0, -2}, 200},    // two steps down
        {{540, 960}, {0, 1}, 100},     // one back up
        {{540, 960}, {3, 0}, 400},     // a sideways wheel on a vertical-only view scrolls it
        {{540, 960}, {0, -50}, 800},   // clamped at the bottom
        {{540, 960}, {0, 99}, 0},      // and at the top
        {{20, 20}, {0, -2}, 0},        // not over the view: nothing
    };
    // The cases build on one another, since the scene is not reset between them. With 100 units a
    // step, y goes 0, 200, 100, 400, 800, 0, and the last case leaves it at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectY);
        // Step reads the snapshot of the frame it is about to run, so the wheel input has to be
        // written to frame() + 1.
        InputSnapshot& in = s.h.InputAt(s.h.frame() + 1);
        in.mousePosition = c.mouse;
        in.mouseScrollDelta = c.steps;
        s.h.Step();
        EXPECT_NEAR(s.content->anchoredPosition.y, c.expectY, 1e-3);
    }
    EXPECT_EQ(s.clicks, 0);
}

TEST(UiScrollRect, ContentSmallerThanTheViewStaysAtItsPivotEdge) {
    ScrollScene s;
    // Content of 100 in a view of 400 leaves nothing to scroll, so the offset of -50 set from code
    // is taken back to 0 within one frame.
    s.content->sizeDelta = {0, 100};
    s.content->anchoredPosition.y = -50;
    s.h.Step();
    EXPECT_NEAR(s.content->anchoredPosition.y, 0, 1e-3);   // pivot at the top: stays at the top
}

// ---- InputField ---------------------------------------------------------------------------------

struct FieldScene {
    // The listeners capture this, so a scene must stay in place once built. changes and ends keep
    // the reported texts in order, which lets tests check both how often a listener ran and what
    // it got.
    HeadlessHarness h;
    InputField* field = nullptr;
    Text* shown = nullptr;
    std::vector<std::string> changes, ends;
    FieldScene(ContentType type, int limit) {
        SceneObject* canvas = MakeCanvas();
        SceneObject* f = MakeUi("Field", canvas, {0, 0}, {400, 80});
        f->AddComponent<Image>();
        SceneObject* t = SceneObject::CreateUI("Text", f);
        shown = t->AddComponent<Text>();
        SceneObject* ph = SceneObject::CreateUI("Placeholder", f);
        ph->AddComponent<Text>()->text = "Enter e-mail";
        field = f->AddComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = ph->GetComponent<Text>();
        field->contentType = type;
        field->characterLimit = limit;
        field->onValueChanged.AddListener([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ends.push_back(v); });
        h.Step();
    }
    void Type(const std::string& text) {
        // Typed text belongs to one frame, so it is placed in the snapshot the next Step reads.
        // The whole string arrives at once, as if entered within that frame.
        h.InputAt(h.frame() + 1).textInput = text;
        h.Step();
    }
};

TEST(UiInputField, TypingFollowsContentTypeAndLimit) {
    struct Case {
        const char* name;
        ContentType type;
        int limit;
        std::string typed;
        std::string expected;
    };
    // A limit of 0 means no limit. The minus sign is kept just at the front, a second decimal
    // point or @ is dropped, and so is a dot right after another. The last literal is split after
    // \xFF because the b behind it would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"standard with limit", ContentType::Standard, 5, "hello world", "hello"},
        {"limit counts characters, not bytes", ContentType::Standard, 3, "h\xC3\xA9llo", "h\xC3\xA9l"},
        {"integer", ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {"decimal", ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {"e-mail", ContentType::EmailAddress, 0, "a b@c@d..e", "ab@cd.e"},
        {"alphanumeric", ContentType::Alphanumeric, 0, "ab c!1", "abc1"},
        {"control characters dropped", ContentType::Standard, 0, "a\tb\nc", "abc"},
        {"broken UTF-8 becomes a replacement character", ContentType::Standard, 0, "a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldScene s(c.type, c.limit);
        // Typing before the tap must change nothing. It must not reach the listener either, or the
        // later check for exactly one change would fail.
        s.Type("ignored while not focused");
        EXPECT_EQ(s.field->text(), "");
        Tap(s.h, {540, 960});
        ASSERT_TRUE(s.field->isFocused());
        s.Type(c.typed);
        EXPECT_EQ(s.field->text(), c.expected);
        EXPECT_EQ(s.shown->text, c.expected);
        // A string typed in one frame gives one report with the filtered text, not one for each
        // character.
        ASSERT_EQ(s.changes.size(), 1u);
        EXPECT_EQ(s.changes[0], c.expected);
    }
}

TEST(UiInputField, BackspaceReturnAndPressingElsewhereEndTheEdit) {
    FieldScene s(ContentType::Standard, 0);
    Tap(s.h, {540, 960});
    // Focus alone does not hide the placeholder; it goes away once the field holds text.
    EXPECT_TRUE(s.field->placeholder->enabled());
    s.Type("h\xC3\xA9");
    EXPECT_FALSE(s.field->placeholder->enabled());
    // The text is three bytes long, since the last character takes two. Removing a single byte
    // would leave broken UTF-8 behind.
    s.h.PressKey("backspace");
    s.h.Step();
    EXPECT_EQ(s.field->text(), "h") << "one backspace removes one whole character";
    s.h.PressKey("return");
    s.h.Step();
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"h"}));

    Tap(s.h, {540, 960});
    // Focusing again keeps the old text and typing goes on at its end, hence the leading h.
    s.Type("<color=#FF0000>x");
    EXPECT_EQ(s.shown->text, "h<color=#FF0000>x");
    EXPECT_FALSE(s.shown->supportRichText) << "typed tags are shown as typed";
    Tap(s.h, {50, 50});   // elsewhere
    EXPECT_FALSE(s.field->isFocused());
    // Losing the focus ends the edit just as the return key does, so this is the second entry.
    EXPECT_EQ(s.ends.size(), 2u);
    s.field->SetText("12345");
    EXPECT_EQ(s.field->text(), "12345");
}

// ---- Dropdown / Toggle / Joystick -----------------------------------------------------------------

TEST(UiDropdown, PressShowsTheOptionsAndPressingOneSelectsIt) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* dd = MakeUi("Difficulty", canvas, {0, 0}, {300, 80});
    dd->AddComponent<Image>();
    SceneObject* label = SceneObject::CreateUI("Label", dd);
    auto* caption = label->AddComponent<Text>();
    // The centre is at 960 - 300 = 660 and the height is 300, so the list covers y 510..810. Three
    // items of 100 fill it exactly.
    SceneObject* tmpl = MakeUi("Template", dd, {0, -300}, {300, 300});   // top edge at y 810
    tmpl->AddComponent<Image>();
    tmpl->AddComponent<VerticalLayoutGroup>();
    SceneObject* item = MakeUi("Item", tmpl, {0, 0}, {300, 100});
    item->AddComponent<Image>();
    item->AddComponent<Toggle>();
    SceneObject* itemLabel = SceneObject::CreateUI("ItemLabel", item);
    itemLabel->AddComponent<Text>();
    auto* d = dd->AddComponent<Dropdown>();
    d->captionText = caption;
    d->templateRect = tmpl->rectTransform();
    d->AddOptions({"Easy", "Normal", "Hard"});
    std::vector<int> seen;
    d->onValueChanged.AddListener([&seen](int v) { seen.push_back(v); });
    h.Step();
    EXPECT_EQ(caption->text, "Easy");
    // The first Step hides the template, which serves as the pattern for the list and shows up
    // only while the dropdown is open.
    EXPECT_FALSE(tmpl->activeSelf());

    Tap(h, {540, 960});
    ASSERT_TRUE(d->expanded());
    EXPECT_EQ(h.ChildNames("Canvas/Difficulty/Template"),
              (std::vector<std::string>{"Item", "Item 0: Easy", "Item 1: Normal", "Item 2: Hard"}));
    // y 660 is the middle of the second row, 610..710. This holds because the pattern Item takes
    // up no row, although it is still listed as a child.
    Tap(h, {540, 810 - 150});   // the middle item
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(caption->text, "Normal");
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_FALSE(d->expanded());
    // The dropdown counts as closed at once, but its item copies are gone only after another
    // frame.
    h.Step();
    EXPECT_EQ(h.ChildNames("Canvas/Difficulty/Template"), (std::vector<std::string>{"Item"}));

    Tap(h, {540, 960});
    ASSERT_TRUE(d->expanded());
    Tap(h, {100, 1800});   // outside: closes without choosing
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(d->value(), 1);

    d->SetValue(9);   // clamped to the last option
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(caption->text, "Hard");
}

TEST(UiToggle, GroupKeepsOneOn) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        // The centres are at x 240, 540 and 840, so a tap at x 540 hits T1 alone.
        SceneObject* o = MakeUi("T" + std::to_string(i), canvas, {-300.0f + 300.0f * i, 0}, {200, 200});
        o->AddComponent<Image>();
        SceneObject* mark = SceneObject::CreateUI("Check", o);
        auto* tg = o->AddComponent<Toggle>();
        tg->graphic = mark->AddComponent<Image>();
        tg->isOn = i == 0;
        tg->group = group;
        t.push_back(tg);
    }
    h.Step();
    // The listeners are added after the first Step so that the starting state is not recorded as
    // events.
    std::vector<std::string> events;
    t[0]->onValueChanged.AddListener([&events](bool on) { events.push_back(on ? "0 on" : "0 off"); });
    t[1]->onValueChanged.AddListener([&events](bool on) { events.push_back(on ? "1 on" : "1 off"); });
    Tap(h, {540, 960});   // T1
    EXPECT_TRUE(t[1]->isOn);
    EXPECT_FALSE(t[0]->isOn);
    EXPECT_FALSE(t[0]->graphic->enabled());
    // The group switches the old toggle off before the new one reports on, and listeners may see
    // both changes in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"0 off", "1 on"}));
    Tap(h, {540, 960});   // the only one on stays on
    EXPECT_TRUE(t[1]->isOn);
    group->allowSwitchOff = true;
    Tap(h, {540, 960});
    EXPECT_FALSE(t[1]->isOn);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(UiJoystick, DirectionFollowsTheDragAndReturnsOnRelease) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* js = MakeUi("Stick", canvas, {0, 0}, {200, 200});
    js->AddComponent<Image>();
    SceneObject* knob = MakeUi("Knob", js, {0, 0}, {60, 60});
    auto* j = js->AddComponent<Joystick>();
    j->handle = knob->rectTransform();
    h.Step();
    // The stick is 200 wide, so its radius is 100. The touch is (50, 25) from the centre, which
    // gives 0.5 and 0.25.
    h.Touch(0, TouchPhase::Began, {590, 985});
    h.Step();
    EXPECT_FLOAT_EQ(j->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(j->Vertical(), 0.25f);
    h.Touch(0, TouchPhase::Moved, {540, 600});   // far below: length clamped to 1
    h.Step();
    EXPECT_FLOAT_EQ(j->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(j->Vertical(), -1.0f);
    // The finger is 360 below the centre, but the knob stops at the radius, in step with the
    // clamped direction.
    EXPECT_EQ(knob->rectTransform()->anchoredPosition, glm::vec2(0, -100));
    h.Touch(0, TouchPhase::Ended, {540, 600});
    h.Step();
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
    j->deadZone = 0.2f;
    // The length of (0.1, 0.1) is about 0.14, which is inside the dead zone of 0.2 and so reads as
    // zero.
    j->SetInput({0.1f, 0.1f});
    EXPECT_EQ(j->Direction(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace nf
