/*
 * Checks the helpers that reparent objects, destroy children, clear button listeners and fit an
 * image's height to its sprite. Each test builds a small scene inside a HeadlessHarness, calls one
 * helper and then inspects the objects through handles or their transforms. The table-driven tests
 * create a new harness for each row, so no object carries over to the next. Null arguments are
 * passed as well and must be ignored.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/anim/named_ops.hpp"
#include "engine/core/harness.hpp"
#include "engine/ui/ui.hpp"
#include "foundation/common_extensions.hpp"

namespace nf::test {
namespace {

using CE = CommonExtensions;

// Compares each axis with a tolerance of 0.0001, since converting between world and local space
// can leave small rounding errors.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }

// The scale must end at 1 in local space while the world position stays put. In the first row the
// parent sits at (1, 1, 0) with scale 2, so a child at world (5, 0, 0) needs the local position
// (2, -0.5, 0).
TEST(SceneExtensionsTest, SetParentUnitScaleKeepsWorldPositionAndResetsScale) {
    struct Case {
        const char* name;
        bool withParent;
        glm::vec3 parentPos, parentScale, childPos, childScale;
    };
    const Case cases[] = {
        {"scaled parent", true, {1, 1, 0}, {2, 2, 2}, {5, 0, 0}, {3, 0.5f, 1}},
        {"unit parent", true, {-4, 2, 1}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}},
        {"to the root", false, {}, {}, {7, -3, 0}, {0.25f, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        SceneObject* parent = SceneObject::Create("Parent");
        parent->transform()->SetPosition(c.parentPos);
        parent->transform()->SetLocalScale(c.parentScale);
        SceneObject* holder = SceneObject::Create("Holder");
        // The child starts below another object, so in the root case a null parent really has to
        // detach it.
        SceneObject* child = SceneObject::Create("Child", holder);
        child->transform()->SetPosition(c.childPos);
        child->transform()->SetLocalScale(c.childScale);

        CE::SetParentUnitScale(child->transform(), c.withParent ? parent->transform() : nullptr);

        EXPECT_EQ(child->transform()->parent(), c.withParent ? parent->transform() : nullptr);
        EXPECT_TRUE(Near(child->transform()->position(), c.childPos));
        EXPECT_TRUE(Near(child->transform()->localScale(), glm::vec3(1.0f)));
    }
    CE::SetParentUnitScale(nullptr, nullptr);  // ignored
}

TEST(SceneExtensionsTest, DestroyChildrenTakesEveryDirectChild) {
    HeadlessHarness h;
    SceneObject* root = SceneObject::Create("Root");
    // Handles turn false once their object is destroyed, which lets the test ask about objects
    // whose plain pointers could no longer be used.
    std::vector<Handle<SceneObject>> kids;
    for (int i = 0; i < 5; ++i) kids.emplace_back(SceneObject::Create("Kid" + std::to_string(i), root));
    Handle<SceneObject> grandchild = SceneObject::Create("Grand", kids[2].get());
    kids[4]->SetActive(false);  // inactive children go too

    // The handles are checked before any Step, so the children must be gone when the call returns
    // and not at the end of the frame. The grandchild goes with its parent.
    CE::DestroyChildren(root);
    for (const auto& k : kids) EXPECT_FALSE(k);  // all five, not every other one
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(root->childCount(), 0);
    h.Step();
    EXPECT_TRUE(Handle<SceneObject>(root));
    CE::DestroyChildren(root);  // nothing left: no-op
    CE::DestroyChildren(nullptr);
}

class Marker : public MonoBehaviour {};

// The typed form looks for the component at any depth and includes the root itself. Carriers that
// are inactive, directly or through a parent, are left alone.
TEST(SceneExtensionsTest, DestroyChildrenOfTypeTakesActiveCarriers) {
    struct Case {
        const char* name;
        bool rootHasMarker;
        bool rootSurvives;
    };
    for (const Case& c : {Case{"root without marker", false, true}, Case{"root with marker", true, false}}) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        SceneObject* root = SceneObject::Create("Root");
        if (c.rootHasMarker) root->AddComponent<Marker>();
        Handle<SceneObject> plain = SceneObject::Create("Plain", root);
        Handle<SceneObject> marked = SceneObject::Create("Marked", root);
        marked->AddComponent<Marker>();
        // Deep carries the marker below an unmarked parent, so it must be destroyed while Plain
        // stays.
        Handle<SceneObject> deep = SceneObject::Create("Deep", plain.get());
        deep->AddComponent<Marker>();
        Handle<SceneObject> sleeping = SceneObject::Create("Sleeping", root);
        sleeping->AddComponent<Marker>();
        sleeping->SetActive(false);
        Handle<SceneObject> underSleeping = SceneObject::Create("UnderSleeping", sleeping.get());
        underSleeping->AddComponent<Marker>();
        // In the second row the root is destroyed too, so its fate is read through a handle and
        // not through the plain pointer.
        Handle<SceneObject> rootH = root;

        CE::DestroyChildren<Marker>(root);

        EXPECT_EQ(bool(rootH), c.rootSurvives);
        // These survivors are checked only when the root stays, because destroying the root takes
        // its whole subtree along.
        if (c.rootSurvives) {
            EXPECT_TRUE(plain);  // carries no marker itself
            EXPECT_TRUE(sleeping);
            EXPECT_TRUE(underSleeping);  // inactive in the scene through its parent
        }
        EXPECT_FALSE(marked);
        EXPECT_FALSE(deep);
        h.Step();
    }
}

class ClickCounter : public MonoBehaviour {
public:
    int on = 0;
    void On() { ++on; }
};

// The button holds two identical scene-defined calls to the same counter, so one press raises it
// by 2.
const char* kButtonScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "ClickCounter"}]},
  {"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "ui": true, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [
         {"target": "Game", "component": "ClickCounter", "method": "ClickCounterOn"},
         {"target": "Game", "component": "ClickCounter", "method": "ClickCounterOn"}]}]}]}]})";

TEST(SceneExtensionsTest, ClearClickListenersSilencesSceneCallsAndDropsRuntimeOnes) {
    // The scene text refers to the component and its method by name, so both are registered before
    // it is loaded.
    ComponentRegistry::Register<ClickCounter>("ClickCounter");
    NamedOperations<Component>::Register<ClickCounter>("ClickCounterOn", &ClickCounter::On);
    HeadlessHarness h;
    h.LoadSceneJson(nlohmann::json::parse(kButtonScene));
    auto* button = SceneObject::Find("Canvas/Play")->GetComponent<Button>();
    auto* counter = SceneObject::Find("Game")->GetComponent<ClickCounter>();
    ASSERT_TRUE(button && counter);
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });
    button->Press();
    ASSERT_EQ(counter->on, 2);
    ASSERT_EQ(runtime, 1);

    // The two kinds of listener are handled differently: calls defined in the scene stay in the
    // list but are switched off, while those added at run time are removed. A press after this
    // changes neither counter.
    CE::ClearClickListeners(button);
    button->Press();
    EXPECT_EQ(counter->on, 2);
    EXPECT_EQ(runtime, 1);
    EXPECT_EQ(button->onClick.persistentCount(), 2);  // still there, switched off
    EXPECT_EQ(button->onClick.listenerCount(), 0);

    // Clearing does not disable the event itself: a listener added afterwards runs, and the scene
    // calls stay off.
    int later = 0;
    button->onClick.AddListener([&] { ++later; });
    button->Press();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(counter->on, 2);
    CE::ClearClickListeners(nullptr);
}

// The width is kept and the height becomes width times sprite height over sprite width: 300 * 100
// / 200 = 150, and 300 * 200 / 100 = 600. A missing sprite, or one with a zero side, leaves the
// height as it was.
TEST(SceneExtensionsTest, FitHeightToSpriteAspectOnImage) {
    struct Case {
        const char* name;
        std::optional<glm::vec2> sprite;  // none: the image has no sprite
        float width;
        float expectedHeight;
    };
    const Case cases[] = {
        {"wide sprite", glm::vec2{200, 100}, 300, 150},
        {"tall sprite", glm::vec2{100, 200}, 300, 600},
        {"no width", glm::vec2{0, 100}, 300, 77},
        {"no height", glm::vec2{100, 0}, 300, 77},
        {"no size", glm::vec2{0, 0}, 300, 77},
        {"no sprite", std::nullopt, 300, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        SceneObject* canvas = SceneObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* o = SceneObject::CreateUI("Cover", canvas);
        // The starting height of 77 matches neither computed result, so finding it afterwards
        // shows that the helper changed nothing.
        o->rectTransform()->sizeDelta = {c.width, 77};
        auto* image = o->AddComponent<Image>();
        if (c.sprite) {
            render::Sprite s;
            s.rect = {0, 0, c.sprite->x, c.sprite->y};
            image->SetSprite(s, "UI/cover");
        }
        UiExtensions::FitHeightToSpriteAspect(image);
        EXPECT_FLOAT_EQ(o->rectTransform()->rect().width, c.width);
        EXPECT_FLOAT_EQ(o->rectTransform()->rect().height, c.expectedHeight);
    }
    // The cast gives the null pointer a type, so that the call resolves to the Image version.
    UiExtensions::FitHeightToSpriteAspect(static_cast<Image*>(nullptr));
}

}  // namespace
}  // namespace nf::test
