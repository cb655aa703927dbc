/*
 * Sends simulated touches and mouse input through the event system and checks which listener,
 * button or world object receives them. Most scenes are built from JSON whose listeners name an
 * operation on a component, so the types and operations are registered before anything is loaded.
 * Input is queued first and takes effect in a following harness step, and small counting
 * components record what arrived. The tests cover clicks and what prevents them, then which of
 * several overlapping objects wins, and finally how listeners find their target and argument.
 */
#include <gtest/gtest.h>

#include "engine/anim/named_ops.hpp"
#include "engine/core/serialize.hpp"
#include "ui_test_util.hpp"

namespace nf {
namespace {

using uitest::MakeCanvas;
using uitest::MakeUi;
using uitest::Tap;

// Game-side component that scene-bound listeners call through named operations.
class UiClickLog : public MonoBehaviour {
public:
    int on = 0;
    int off = 0;
    // Keeps each value in order, so a test can check the number of calls as well as what was
    // passed.
    std::vector<float> values;
    void On() { ++on; }
    void Off() { ++off; }
    void Value(float v) { values.push_back(v); }
    // Visits just the one counter; off and values are filled at run time by the operations.
    static void VisitFields(FieldVisitor& v, UiClickLog& self) { v.field("on", self.on); }
};

// A world object that takes pointer events picked through the world picker.
class WorldTap : public MonoBehaviour, public IPointerDownHandler, public IPointerClickHandler {
public:
    int downs = 0;
    int clicks = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Called again by each test that needs it, so registering the same name repeatedly has to be
// harmless. It must come before loading, because the scenes refer to these names.
void RegisterTestTypes() {
    ComponentRegistry::Register<UiClickLog>("UiClickLog");
    NamedOperations<Component>::Register<UiClickLog>("UiTestOn", &UiClickLog::On);
    NamedOperations<Component>::Register<UiClickLog>("UiTestOff", &UiClickLog::Off);
    NamedOperations<Component>::Register<UiClickLog>("UiTestValue", &UiClickLog::Value);
}

// The second listener starts switched off and has index 1, which a later test uses to turn it on.
// Label lies on top of the button, so a press on the text has to be passed up to its parent.
const char* kButtonScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "UiClickLog"}]},
  {"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "ui": true, "transform": {"sizeDelta": [200, 100]},
     "components": [{"type": "Image"},
                    {"type": "Button", "onClick": [
                       {"target": "Game", "component": "UiClickLog", "method": "UiTestOn"},
                       {"target": "Game", "component": "UiClickLog", "method": "UiTestOff", "enabled": false}]}],
     "children": [{"name": "Label", "ui": true, "components": [{"type": "Text", "text": "Play"}]}]}]}]})";

// Kept apart from the gtest fixture so that a test can build a fresh scene for each of its cases.
struct ButtonScene {
    HeadlessHarness h;
    int runtimeClicks = 0;
    void Build() {
        RegisterTestTypes();
        h.LoadSceneJson(nlohmann::json::parse(kButtonScene));
        // A failed ASSERT returns from Build alone, leaving the listener unattached.
        ASSERT_FALSE(h.log.contains("error"));
        // Captures this object, so it must stay in place for as long as the button can fire.
        button()->onClick.AddListener([this] { ++runtimeClicks; });
        // Lets the scene run one frame before a test sends its first input.
        h.Step();
    }
    // Looked up by path at each call instead of keeping a pointer from loading.
    Button* button() { return h.Find("Canvas/Play")->GetComponent<Button>(); }
    UiClickLog* log() { return h.Find("Game")->GetComponent<UiClickLog>(); }
};

struct ButtonFixture : ::testing::Test, ButtonScene {
    void SetUp() override { Build(); }
};

TEST_F(ButtonFixture, PressAndReleaseInsideClicksOnceAndOutsideNot) {
    // The button covers x 440..640, y 910..1010 on the 1080x1920 screen.
    struct Case {
        const char* name;
        glm::vec2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {"inside", {540, 960}, {545, 962}, 1},
        {"on the child label", {540, 960}, {540, 960}, 1},
        {"outside", {100, 100}, {100, 100}, 0},
        {"pressed inside, released outside", {540, 960}, {900, 1500}, 0},
        {"pressed outside, released inside", {900, 1500}, {540, 960}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene and the counters keep growing, so each case is judged by the
        // difference.
        int before = log()->on, rtBefore = runtimeClicks;
        h.Touch(0, TouchPhase::Began, c.press);
        // Press and release are delivered in separate frames, as a real finger would do it.
        h.Step();
        h.Touch(0, TouchPhase::Ended, c.release);
        h.Step();
        // Extra frames give a late or doubled click the chance to show up in the counts.
        h.Step(3);
        EXPECT_EQ(log()->on - before, c.clicks) << "scene-bound listener";
        EXPECT_EQ(runtimeClicks - rtBefore, c.clicks) << "run-time listener";
        EXPECT_EQ(log()->off, 0) << "a switched-off listener never runs";
    }
}

TEST_F(ButtonFixture, RemoveAllListenersKeepsSceneBoundCallsAndStateCanBeSwitched) {
    // Clears the listeners added from code; those from the scene are a separate list and stay.
    button()->onClick.RemoveAllListeners();
    // Index 1 is the UiTestOff entry, so a single tap must now reach both scene operations.
    button()->onClick.SetPersistentListenerState(1, true);
    Tap(h, {540, 960});
    EXPECT_EQ(runtimeClicks, 0);
    EXPECT_EQ(log()->on, 1);
    EXPECT_EQ(log()->off, 1);
}

TEST_F(ButtonFixture, MouseClickWorksLikeATouch) {
    // Frames are addressed by number, counted from the current one, so the press and the release
    // can both be prepared before stepping.
    h.InputAt(h.frame() + 1).mousePosition = {540, 960};
    h.InputAt(h.frame() + 1).mouseDown[0] = true;
    // In the press frame the button is both newly down and held; the release goes into the next
    // frame with the pointer at the same place.
    h.InputAt(h.frame() + 1).mouseHeld[0] = true;
    h.InputAt(h.frame() + 2).mousePosition = {540, 960};
    h.InputAt(h.frame() + 2).mouseUp[0] = true;
    // One step for the press, one for the release and one spare.
    h.Step(3);
    EXPECT_EQ(runtimeClicks, 1);
}

TEST(UiButton, NoClickWhenNotInteractableDisabledOrBlockedByGroup) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> setup;
    };
    // Each case blocks the click at a different level: the button's own flag, its component, its
    // object, and a group on the parent canvas that must reach down to the child.
    const Case cases[] = {
        {"not interactable", [](ButtonScene& f) { f.button()->interactable = false; }},
        {"disabled component", [](ButtonScene& f) { f.button()->SetEnabled(false); }},
        {"inactive object", [](ButtonScene& f) { f.h.Find("Canvas/Play")->SetActive(false); }},
        {"canvas group not interactable",
         [](ButtonScene& f) { f.h.Find("Canvas")->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case, since the setups leave the button unusable for the next one.
        ButtonScene f;
        f.Build();
        c.setup(f);
        Tap(f.h, {540, 960});
        EXPECT_EQ(f.runtimeClicks, 0);
        EXPECT_EQ(f.log()->on, 0);
    }
}

TEST_F(ButtonFixture, PressedButtonIsTinted) {
    h.Touch(0, TouchPhase::Began, {540, 960});
    h.Step();
    auto* img = h.Find("Canvas/Play")->GetComponent<Image>();
    // Red alone is enough to see the darker tint, given that the untouched colour is 1.
    EXPECT_LT(img->tint.r, 1.0f);
    h.Touch(0, TouchPhase::Ended, {540, 960});
    h.Step();
    // The colour has to be back in the very frame of the release.
    EXPECT_FLOAT_EQ(img->tint.r, 1.0f);
}

TEST(UiPointerRouting, BlocksRaycastsDecidesBetweenPanelAndWorld) {
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "panel blocks" : "panel lets through");
        HeadlessHarness h;
        SceneObject* note = SceneObject::Create("Note");
        auto* tap = note->AddComponent<WorldTap>();
        int picks = 0;
        // Ignores the position and hands back the note for any point, so the panel is the one
        // thing that decides. The counter shows whether the world was asked at all.
        EventSystem::SetWorldPicker([&picks](glm::vec2) -> Object* {
            ++picks;
            return SceneObject::Find("Note");
        });
        SceneObject* canvas = MakeCanvas();
        SceneObject* panel = SceneObject::CreateUI("Panel", canvas);
        // Fills the canvas, so the tap at 300, 300 is on the panel in both rounds.
        panel->rectTransform()->Stretch();
        panel->AddComponent<Image>();
        panel->AddComponent<CanvasGroup>()->blocksRaycasts = blocks;
        h.Step();
        Tap(h, {300, 300});
        EXPECT_EQ(tap->downs, blocks ? 0 : 1);
        EXPECT_EQ(tap->clicks, blocks ? 0 : 1);
        // A blocking panel must stop the search before the picker is called, not just discard its
        // answer.
        EXPECT_EQ(picks > 0, !blocks);
        // The picker is static and holds a reference to picks, which ends with this round of the
        // loop.
        EventSystem::SetWorldPicker(nullptr);
    }
}

TEST(UiPointerRouting, HigherSortingOrderAndLaterSiblingsAreOnTop) {
    HeadlessHarness h;
    int lowClicks = 0, highClicks = 0, backClicks = 0;
    // Created first, so it would lie underneath if scene order decided; its order of 5 must lift
    // it above Low.
    SceneObject* high = MakeCanvas("High", 5);
    SceneObject* low = MakeCanvas("Low", 0);
    // The buttons share one size and the centre position, so a tap at 540, 960 falls on all of
    // them and the stacking alone picks the winner.
    auto add = [](SceneObject* parent, const char* name, int& counter) {
        SceneObject* b = MakeUi(name, parent, {0, 0}, {300, 300});
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.AddListener([&counter] { ++counter; });
        return b;
    };
    add(low, "Back", backClicks);
    add(low, "Front", lowClicks);   // later sibling: on top of Back
    h.Step();
    Tap(h, {540, 960});
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(backClicks, 0);
    add(high, "Top", highClicks);   // the canvas with the higher order wins over scene order
    // Gives the new button a frame before it is tapped.
    h.Step();
    Tap(h, {540, 960});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
    // A graphic with raycastTarget off lets the touch reach what is below.
    h.Find("High/Top")->GetComponent<Image>()->raycastTarget = false;
    Tap(h, {540, 960});
    EXPECT_EQ(highClicks, 1);
    // With Top out of the way the tap falls through to the other canvas and reaches Front for the
    // second time.
    EXPECT_EQ(lowClicks, 2);
}

TEST(UiPointerRouting, TemplateCopiesCallTheirOwnObjects) {
    HeadlessHarness h;
    RegisterTestTypes();
    // The listener names its target "Cell", a name both copies will share, so it has to resolve
    // within its own copy and not to the first match in the scene.
    const char* cell = R"({"name": "Cell", "ui": true, "transform": {"sizeDelta": [200, 100]},
      "components": [{"type": "UiClickLog"}],
      "children": [{"name": "Btn", "ui": true, "transform": {"sizeDelta": [200, 100]},
        "components": [{"type": "Image"},
                       {"type": "Button", "onClick": [{"target": "Cell", "component": "UiClickLog", "method": "UiTestOn"}]}]}]})";
    SceneObject* tmpl = serialize::LoadTemplate(nlohmann::json::parse(cell), "cell");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* canvas = MakeCanvas();
    SceneObject* a = Instantiate(tmpl, canvas);
    SceneObject* b = Instantiate(tmpl, canvas);
    a->rectTransform()->anchoredPosition = {0, 300};
    // Moves the second copy 300 below the centre. The tap below uses 960 - 300, as screen y grows
    // upwards here.
    b->rectTransform()->anchoredPosition = {0, -300};
    h.Step();
    Tap(h, {540, 960 - 300});
    EXPECT_EQ(a->GetComponent<UiClickLog>()->on, 0);
    // The button belongs to b, so b's log must count the click while a's stays at zero.
    EXPECT_EQ(b->GetComponent<UiClickLog>()->on, 1);
}

TEST(UiPointerRouting, SliderEventPassesItsValueToASceneBoundCall) {
    HeadlessHarness h;
    RegisterTestTypes();
    const char* scene = R"({"objects": [
      {"name": "Game", "components": [{"type": "UiClickLog"}]},
      {"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "S", "ui": true, "transform": {"sizeDelta": [400, 40]},
         "components": [{"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true,
           "onValueChanged": [{"target": "Game", "component": "UiClickLog", "method": "UiTestValue"}]}]}]}]})";
    h.LoadSceneJson(nlohmann::json::parse(scene));
    h.Step();
    // wholeNumbers snaps 7.4 to 7 before the event goes out, so the listener sees the stored
    // value, not the requested one.
    h.Find("Canvas/S")->GetComponent<Slider>()->SetValue(7.4f);
    auto* log = h.Find("Game")->GetComponent<UiClickLog>();
    // Exactly one event: loading the scene must not have sent one of its own. ASSERT stops here
    // because the next line reads the first element.
    ASSERT_EQ(log->values.size(), 1u);
    EXPECT_FLOAT_EQ(log->values[0], 7.0f);
}

// Plays a named clip: takes a text where UiClickLog's operation of the same name takes none.
class UiJukebox : public MonoBehaviour {
public:
    std::vector<std::string> played;
    void Play(const std::string& clip) { played.push_back(clip); }
};

// One operation name offered by two types with different argument kinds: each listener gets
// the kind of the component it calls, whichever type registered the name first.
TEST(UiButton, SceneBoundCallsUseTheArgumentKindOfTheirTargetsType) {
    HeadlessHarness h;
    RegisterTestTypes();
    ComponentRegistry::Register<UiJukebox>("UiJukebox");
    // The same operation name is registered twice. A lookup by name alone would find the version
    // without an argument and lose the clip text for the jukebox.
    NamedOperations<Component>::Register<UiClickLog>("UiTestPlay", &UiClickLog::On);
    NamedOperations<Component>::Register<UiJukebox>("UiTestPlay", &UiJukebox::Play);
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Game", "components": [{"type": "UiClickLog"}]},
      {"name": "Jukebox", "components": [{"type": "UiJukebox"}]},
      {"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "ui": true, "transform": {"sizeDelta": [200, 100]},
         "components": [{"type": "Image"},
                        {"type": "Button", "onClick": [
                           {"target": "Game", "component": "UiClickLog", "method": "UiTestPlay"},
                           {"target": "Jukebox", "component": "UiJukebox", "method": "UiTestPlay", "arg": "cheer"}]}]}]}]})"));
    h.Step();
    // One tap runs both listeners, so a mix-up of argument kinds in either would show below.
    Tap(h, {540, 960});
    EXPECT_EQ(h.Find("Game")->GetComponent<UiClickLog>()->on, 1);
    EXPECT_EQ(h.Find("Jukebox")->GetComponent<UiJukebox>()->played, (std::vector<std::string>{"cheer"}));
    // A call refused for its argument is reported in the log, so these checks would name the cause
    // even if the counts looked right.
    EXPECT_FALSE(h.log.contains("wrong argument kind"));
    EXPECT_FALSE(h.log.contains("does not fit"));
}

}  // namespace
}  // namespace nf
