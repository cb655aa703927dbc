// Component lookups that answer from kept lists and cached answers agree with a walk of the
// scene through every change: is-a answers per type, CachedComponent, the camera list.
#include <gtest/gtest.h>

#include <functional>

#include "core_test_util.hpp"
#include "engine/core/cached_component.hpp"
#include "engine/core/camera.hpp"

namespace nf::test {
namespace {

// Not a component type, so a lookup by this interface has to cast from the component's real class.
struct IPing {
    virtual ~IPing() = default;
    virtual int Ping() const = 0;
};
class Base : public MonoBehaviour {};
// Has two bases. The IPing part may lie at another address than the component part, so a lookup
// must return a properly cast pointer.
class Derived : public Base, public IPing {
public:
    int Ping() const override { return 7; }
};
// Derives from Behaviour directly and so must not be found as a MonoBehaviour.
class Other : public Behaviour {};

// What GetComponent<T> answers by definition: the first live component that casts to T.
template <class T>
T* Reference(SceneObject* o) {
    // Casts each component anew with nothing remembered, which makes it a fair measure for the
    // faster lookups. Components marked destroyed are passed over, because a lookup stops
    // returning them from the Destroy call onward.
    for (Component* c : o->components())
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

TEST(CoreLookup, IsAAnswersFollowEachComponentsOwnType) {
    HeadlessHarness h;
    std::vector<SceneObject*> objects;
    // The scenes cover no component, a base, a derived class, several together, and types
    // unrelated to Base. The fourth puts Other first, so a lookup for Behaviour must return Other
    // while one for Base skips it.
    const std::vector<std::function<void(SceneObject*)>> builds = {
        [](SceneObject*) {},
        [](SceneObject* o) { o->AddComponent<Base>(); },
        [](SceneObject* o) { o->AddComponent<Derived>(); },
        [](SceneObject* o) { o->AddComponent<Other>(), o->AddComponent<Derived>(), o->AddComponent<Base>(); },
        [](SceneObject* o) { o->AddComponent<Camera>(), o->AddComponent<Other>(); },
    };
    for (size_t i = 0; i < builds.size(); ++i) {
        objects.push_back(SceneObject::Create("O" + std::to_string(i)));
        builds[i](objects.back());
    }
    // Asked in turn, so the answers learnt for one type never stand for another.
    for (int round = 0; round < 2; ++round)
        for (SceneObject* o : objects) {
            // Names the object in a failure message, since the same checks run for five objects in
            // two rounds.
            SCOPED_TRACE(o->name);
            EXPECT_EQ(o->GetComponent<Base>(), Reference<Base>(o));
            EXPECT_EQ(o->GetComponent<Derived>(), Reference<Derived>(o));
            EXPECT_EQ(o->GetComponent<IPing>(), Reference<IPing>(o));
            EXPECT_EQ(o->GetComponent<Other>(), Reference<Other>(o));
            EXPECT_EQ(o->GetComponent<Camera>(), Reference<Camera>(o));
            EXPECT_EQ(o->GetComponent<Behaviour>(), Reference<Behaviour>(o));
            // In these scenes every MonoBehaviour is a Base, so the two counts must agree: 0, 1,
            // 1, 2 and 0. The Other components count towards neither.
            EXPECT_EQ(o->GetComponents<MonoBehaviour>().size(), o->GetComponents<Base>().size());
        }
    // Calls through the interface pointer, which shows it is usable and not merely equal to the
    // reference.
    EXPECT_EQ(objects[3]->GetComponent<IPing>()->Ping(), 7);
}

TEST(CoreLookup, CachedComponentAnswersWhatGetComponentWould) {
    HeadlessHarness h;
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    // A single cache goes through all the steps below. Each step thus starts with the answer kept
    // from the one before, which is where a stale answer would show.
    CachedComponent<Base> cached;
    auto expectAgrees = [&](SceneObject* o, const char* step) {
        SCOPED_TRACE(step);
        // The first call may have to look the component up, the second may use what was kept. Both
        // must match a direct lookup.
        EXPECT_EQ(cached.On(o), o ? o->GetComponent<Base>() : nullptr);
        EXPECT_EQ(cached.On(o), o ? o->GetComponent<Base>() : nullptr);   // the kept answer
    };
    expectAgrees(a, "none yet");
    // The step before kept the answer that there is none. Adding a component has to overturn it.
    Base* first = a->AddComponent<Derived>();
    expectAgrees(a, "one added after a miss");
    a->AddComponent<Base>();
    expectAgrees(a, "a second one added: the first still answers");
    EXPECT_EQ(cached.On(a), first);
    // The answer must pass to the second component at once, while the first one still awaits the
    // end of the frame.
    Destroy(first);
    expectAgrees(a, "the first is being destroyed");
    h.Step(1);
    expectAgrees(a, "the first is gone");
    expectAgrees(b, "another object");
    // Adds a type that does not match, so the answer for this object has to stay null.
    b->AddComponent<Other>();
    expectAgrees(b, "another component type added");
    expectAgrees(nullptr, "no object");
    // This handle must still read as dead after a new object is created. The cache last held null,
    // so the step checks the object's identity as well as the kept answer.
    Handle<SceneObject> gone = a;
    Destroy(a);
    h.Step(1);
    SceneObject* reused = SceneObject::Create("Reused");
    expectAgrees(reused, "a new object, perhaps in the old slot");
    EXPECT_FALSE(gone);
}

// Cameras the walk would find (active and enabled), in walk order.
std::vector<Camera*> WalkedCameras() {
    std::vector<Camera*> out;
    // Leaves out cameras on inactive objects. The check below also drops those whose own component
    // is disabled.
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

TEST(CoreLookup, CameraListFollowsTheHierarchyThroughEveryChange) {
    HeadlessHarness h;
    SceneObject* late = SceneObject::Create("Late");
    SceneObject* early = SceneObject::Create("Early");
    // Early was created second but now comes first, so scene order differs from creation order.
    early->SetSiblingIndex(0);
    auto camera = [](const std::string& name, SceneObject* parent, bool main) {
        SceneObject* o = SceneObject::Create(name, parent);
        // The tag is set before the camera is added, so the camera is already tagged when it
        // becomes enabled.
        if (main) o->tag = "MainCamera";
        return o->AddComponent<Camera>();
    };
    // Enabled in another order than the scene's.
    Camera* c1 = camera("C1", late, true);
    Camera* c2 = camera("C2", early, false);
    Camera* c3 = camera("C3", early, true);
    Camera* c4 = camera("C4", nullptr, true);
    // Changes build up: each step works on the scene left by the one before, so reordering the
    // rows changes what they test.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"first main disabled", [&] { c3->SetEnabled(false); }},
        {"its object moved first", [&] { c3->SetEnabled(true), c3->gameObject()->SetSiblingIndex(0); }},
        {"parent deactivated", [&] { early->SetActive(false); }},
        {"parent back, moved last", [&] { early->SetActive(true), early->SetAsLastSibling(); }},
        {"reparented", [&] { c1->gameObject()->SetParent(early); }},
        {"one destroyed", [&] { Destroy(c3->gameObject()); }},
        {"after the frame", [&] { h.Step(1); }},
        {"kept across scenes", [&] { DontDestroyOnLoad(c4->gameObject()); }},
        {"untagged", [&] { c1->gameObject()->tag = "Untagged"; }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        const std::vector<Camera*> walked = WalkedCameras();
        // Compares order as well as content, so a camera in the wrong place fails too.
        EXPECT_EQ(Camera::allCameras(), walked);
        // The main camera is the first one in walk order with the tag. With several tagged cameras
        // the answer changes as they are moved, disabled or destroyed.
        Camera* main = nullptr;
        for (Camera* c : walked)
            if (c->CompareTag("MainCamera")) {
                main = c;
                break;
            }
        EXPECT_EQ(Camera::main(), main);
    }
    (void)c2;
}

}  // namespace
}  // namespace nf::test
