/*
 * Exercises scene objects, handles, copying, field access by name, destruction and coroutines
 * against a headless harness. The Aim component carries one field of each kind the copy and JSON
 * tests need, while small helper components destroy or spawn objects from inside their own
 * callbacks. Destroy makes handles read null at once, but memory and callbacks wait for the end of
 * the frame, so many tests check both before and after a step. DestroyImmediate runs the callbacks
 * inside the call, unless the target is in the middle of one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "core_test_util.hpp"
#include "engine/core/serialize.hpp"

namespace nf::test {
namespace {

// Not a component class, so lookups and handles by this type show that any base of a component
// will do.
struct IScorer {
    virtual ~IScorer() = default;
    virtual int Score() const = 0;
};

class Aim : public MonoBehaviour, public IScorer {
public:
    // The name under which JSON, field queries and log messages refer to this component.
    static constexpr const char* TypeName = "Aim";
    float speed = 1.5f;
    Handle<SceneObject> target;        // points inside the template in the tests
    Handle<Aim> peer;                  // a component reference
    Handle<SceneObject> outside;       // points outside the template
    // Holds an inside and an outside reference side by side, so a copy has to decide for each
    // element and not for the list as a whole.
    std::vector<Handle<SceneObject>> list;
    std::vector<int> steps;
    Color tint = Color::red();
    glm::vec3 offset{0.0f};
    int Score() const override { return 42; }
    // The strings are the names used by JSON, by field queries and in log messages. Renaming one
    // changes the data format even when the member keeps its name.
    static void VisitFields(FieldVisitor& v, Aim& self) {
        v.field("speed", self.speed);
        // Passed through ref while the other handles go through field. Both kinds of handle end up
        // pointing into the copy in the instantiate test.
        v.ref("target", self.target);
        v.field("peer", self.peer);
        v.field("outside", self.outside);
        v.field("list", self.list);
        v.field("steps", self.steps);
        v.field("tint", self.tint);
        v.field("offset", self.offset);
    }
};
// Lets a template loaded from JSON create this component by its type name. A name that is not
// registered is reported and skipped.
NF_REGISTER_COMPONENT(Aim);

TEST(CoreHandle, ReadsNullFromDestroyCallOnward_MemoryKeptToEndOfFrame) {
    HeadlessHarness h;
    SceneObject* o = SceneObject::Create("Box");
    auto* r = o->AddComponent<Recorder>();
    Handle<SceneObject> ho = o;
    Handle<Recorder> hr = r;
    ASSERT_TRUE(ho && hr);
    EXPECT_EQ(hr->label, "R");
    // Destroying the object also kills handles to its components, though the call never names
    // them.
    Destroy(o);
    // Chosen behaviour: null at once, gone from queries at once.
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
    EXPECT_TRUE(ho == nullptr);
    EXPECT_EQ(SceneObject::Find("Box"), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_TRUE(o->isDestroyed());   // the raw pointer of this call is still safe to read
    h.Step(1);
    EXPECT_FALSE(ho);
    // A new object in the reused slot does not revive the old handle.
    SceneObject* again = SceneObject::Create("Box2");
    EXPECT_FALSE(ho);
    EXPECT_TRUE(Handle<SceneObject>(again));
}

TEST(CoreHandle, DestroyComponentOnlyAndDelayedDestroy) {
    HeadlessHarness h;
    SceneObject* o = SceneObject::Create("Box");
    Handle<Recorder> r = o->AddComponent<Recorder>();
    // Removes the component alone. The handle to the object is taken afterwards and must still be
    // alive.
    Destroy(r);
    EXPECT_FALSE(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    Handle<SceneObject> ho = o;
    Destroy(o, 0.1f);
    // 4 steps of 0.02 s make 0.08 s, short of the 0.1 s delay. Two more reach 0.12 s, which avoids
    // testing right at 0.1 where rounding would decide.
    h.Step(4, 0.02f);
    EXPECT_TRUE(ho);
    h.Step(2, 0.02f);
    EXPECT_FALSE(ho);
}

TEST(CoreObject, HierarchyFindSiblingsAndLookups) {
    HeadlessHarness h;
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject* b = SceneObject::Create("B", root);
    SceneObject* c = SceneObject::Create("C", root);
    SceneObject* deep = SceneObject::Create("Deep", b);
    deep->AddComponent<Aim>();
    // Deep stays active itself but sits under an inactive parent. The lookups below differ in
    // whether they see through that.
    b->SetActive(false);

    // The path starts below the object it is called on, so it does not contain Root.
    EXPECT_EQ(root->FindChild("B/Deep"), deep);
    EXPECT_EQ(root->FindDeep("Deep"), deep);              // inactive included
    EXPECT_EQ(SceneObject::Find("Root/B/Deep"), nullptr); // global Find: active only
    EXPECT_EQ(SceneObject::Find("Root/A"), a);
    EXPECT_EQ(deep->path(), "Root/B/Deep");
    EXPECT_EQ(root->activeChildren(), (std::vector<SceneObject*>{a, c}));

    // Inactive objects are skipped unless true is passed. FindObjectsOfType follows the same rule
    // below.
    EXPECT_EQ(root->GetComponentInChildren<Aim>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Aim>(true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Aim>().size(), 0u);
    EXPECT_EQ(FindObjectsOfType<Aim>(true).size(), 1u);
    EXPECT_EQ(deep->GetComponent<IScorer>()->Score(), 42);   // by interface
    // The search upwards begins with the object itself, so Deep finds its own transform and not
    // that of B.
    EXPECT_EQ(deep->GetComponentInParent<Transform>(), deep->transform());

    c->SetSiblingIndex(0);
    EXPECT_EQ(h.ChildNames("Root"), (std::vector<std::string>{"C", "A", "B"}));
    c->SetAsLastSibling();
    EXPECT_EQ(h.ChildNames("Root"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(h.SiblingIndex("Root/C"), 2);
    Destroy(a);
    EXPECT_EQ(h.SiblingIndex("Root/C"), 1);   // a destroyed object leaves the list at once
}

TEST(CoreObject, SetParentKeepsWorldPositionOrLocal) {
    HeadlessHarness h;
    SceneObject* p = SceneObject::Create("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    SceneObject* o = SceneObject::Create("O");
    o->transform()->SetPosition({12, 2, 0});
    o->SetParent(p, true);
    EXPECT_NEAR(o->transform()->position().x, 12.0f, 1e-5f);
    // The parent sits at x = 10 with scale 2, so staying at world x = 12 needs a local x of (12 -
    // 10) / 2 = 1. To keep its world size, the local scale becomes 1 / 2 = 0.5.
    EXPECT_NEAR(o->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(o->transform()->localScale().x, 0.5f, 1e-5f);
    SceneObject* q = SceneObject::Create("Q");
    q->transform()->SetLocalPosition({1, 1, 0});
    q->SetParent(p, false);
    // Here the local position is kept and the world position follows: 10 + 1 * 2 = 12.
    EXPECT_NEAR(q->transform()->position().x, 12.0f, 1e-5f);
}

// Builds a template with references of several kinds: to an object two levels down, to a component
// on a child, to an object outside, and to a mixed list. Children created under a template belong
// to it and stay asleep as well.
SceneObject* makeTemplate(SceneObject* outsideTarget) {
    SceneObject* t = SceneObject::CreateTemplate("Turret");
    SceneObject* barrel = SceneObject::Create("Barrel", t);
    SceneObject* tip = SceneObject::Create("Tip", barrel);
    auto* aim = t->AddComponent<Aim>();
    aim->speed = 3.0f;
    aim->target = tip;
    aim->outside = outsideTarget;
    aim->list = {Handle<SceneObject>(barrel), Handle<SceneObject>(outsideTarget)};
    aim->steps = {1, 2, 3};
    auto* barrelAim = barrel->AddComponent<Aim>();
    // Points at a component on a child, which a copy can resolve only when it knows the child's
    // copy too.
    aim->peer = barrelAim;
    return t;
}

TEST(CoreInstantiate, ReferencesInsideTheCopyPointAtTheCopy) {
    HeadlessHarness h;
    SceneObject* world = SceneObject::Create("World");
    SceneObject* t = makeTemplate(world);
    SceneObject* copy = Instantiate(t);
    // Stops here on null, since the lines below read through the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    auto* aim = copy->GetComponent<Aim>();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->speed, 3.0f);
    EXPECT_EQ(aim->steps, (std::vector<int>{1, 2, 3}));
    // Compared with the copy's own tip by path and, on the next line, with the template's, so a
    // plain copy of the handle would fail both checks.
    EXPECT_EQ(aim->target.get(), copy->FindChild("Barrel/Tip"));
    EXPECT_NE(aim->target.get(), t->FindChild("Barrel/Tip"));
    EXPECT_EQ(aim->peer.get(), copy->FindChild("Barrel")->GetComponent<Aim>());
    // The target is not part of the template, so there is no copy to switch to and the reference
    // stays as it was.
    EXPECT_EQ(aim->outside.get(), world);
    ASSERT_EQ(aim->list.size(), 2u);
    EXPECT_EQ(aim->list[0].get(), copy->FindChild("Barrel"));
    EXPECT_EQ(aim->list[1].get(), world);
    // The template stays untouched and asleep.
    EXPECT_EQ(t->GetComponent<Aim>()->target.get(), t->FindChild("Barrel/Tip"));
    EXPECT_FALSE(t->activeInHierarchy());
    // Copies under a parent with a world position.
    SceneObject* second = Instantiate(t, glm::vec3(5, 6, 0), glm::quat(1, 0, 0, 0), world);
    EXPECT_EQ(second->parent(), world);
    EXPECT_NEAR(second->transform()->position().y, 6.0f, 1e-5f);
    // Two copies with two Aim components each. The template's own two are not found.
    EXPECT_EQ(FindObjectsOfType<Aim>().size(), 4u);
}

TEST(CoreFields, QueryAndSetByName) {
    HeadlessHarness h;
    SceneObject* o = SceneObject::Create("Gun");
    SceneObject* tip = SceneObject::Create("Tip", o);
    auto* aim = o->AddComponent<Aim>();
    aim->target = tip;
    aim->offset = {1, 2, 3};
    EXPECT_EQ(h.FieldText("Gun", "Aim", "speed"), "1.5");
    // A reference is shown as the path of its target, which keeps the text readable and
    // independent of addresses.
    EXPECT_EQ(h.FieldText("Gun", "Aim", "target"), "Gun/Tip");
    EXPECT_EQ(h.FieldText("Gun", "Aim", "offset"), "[1.0,2.0,3.0]");
    EXPECT_EQ(h.Field("Gun", "Aim", "tint")->at("r"), 1.0);
    // An unknown field yields no value, which can be told apart from a field whose text is empty.
    EXPECT_FALSE(h.FieldText("Gun", "Aim", "nope").has_value());
    // A whole number is accepted for a float field, whereas text is refused further down.
    EXPECT_TRUE(fields::Set(*aim, "speed", 9));
    EXPECT_EQ(aim->speed, 9.0f);
    EXPECT_TRUE(fields::Set(*aim, "tint", "#00FF00"));
    EXPECT_EQ(aim->tint, Color::green());
    // A value of the wrong type makes Set return false and log the field and component names; it
    // does not throw.
    EXPECT_FALSE(fields::Set(*aim, "speed", "fast"));
    EXPECT_TRUE(h.log.contains("Field \"speed\" of Aim:"));
    EXPECT_FALSE(fields::Set(*aim, "nope", 1));
    EXPECT_TRUE(h.log.contains("Unknown field \"nope\" in Aim"));
    // Built-in components can be read by field name in the same way as Aim.
    EXPECT_EQ(h.FieldText("Gun", "Transform", "localScale"), "[1.0,1.0,1.0]");
}

TEST(CoreFields, TemplateFromJsonWithErrorsLoadsTheRest) {
    HeadlessHarness h;
    // Contains three mistakes on purpose: a misspelt field, a field of the wrong type, and an
    // unknown component type. Each must be logged with the file's path while the good fields
    // around them still load.
    auto node = nlohmann::json::parse(R"({
        "name": "Enemy", "tag": "Foe",
        "transform": {"localPosition": [1, 2, 0]},
        "components": [
            {"type": "Aim", "speed": 4, "target": "Eye", "peer": "", "spede": 1, "steps": "x", "tint": "#0000FF"},
            {"type": "NoSuchType"}
        ],
        "children": [ {"name": "Eye", "active": false} ]
    })");
    // The second argument appears as the prefix of the log messages, so an error can be traced to
    // its source.
    SceneObject* t = serialize::LoadTemplate(node, "Prefabs/Enemy.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(h.log.contains("Prefabs/Enemy.json: unknown field \"spede\" in Aim"));
    EXPECT_TRUE(h.log.contains("Prefabs/Enemy.json: field \"steps\" of Aim:"));
    EXPECT_TRUE(h.log.contains("Prefabs/Enemy.json: unknown component type \"NoSuchType\" on \"Enemy\""));
    SceneObject* e = Instantiate(t);
    auto* aim = e->GetComponent<Aim>();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->speed, 4.0f);
    EXPECT_EQ(aim->tint, Color::blue());
    // The JSON names the target as text. The child of that name is listed after the components, so
    // the reference can be settled only once the children exist.
    EXPECT_EQ(aim->target.get(), e->FindChild("Eye"));
    EXPECT_EQ(aim->peer.get(), aim);
    EXPECT_EQ(e->tag, "Foe");
    EXPECT_FALSE(e->FindChild("Eye")->activeSelf());
    EXPECT_NEAR(e->transform()->position().y, 2.0f, 1e-6f);
    // Round trip: what we write reads back to the same fields.
    nlohmann::json written = serialize::WriteObject(*t);
    // Aim stands at index 0, so the transform is not written among the components.
    EXPECT_EQ(written["components"][0]["speed"], 4.0);
    EXPECT_EQ(written["children"][0]["active"], false);
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// Counts its updates and destroys its victim, if it has one. The routine tests use it without a
// victim, as a plain host.
class Counter : public MonoBehaviour {
public:
    int updates = 0;
    Handle<SceneObject> victim;

protected:
    void Update() override {
        ++updates;
        // The handle reads null after the first Destroy, so later updates do not ask again.
        if (victim) Destroy(victim);
    }
};

TEST(CoreDestroy, DestroyedEarlierInFrameGetsNoUpdate_ImmediateRunsCallbacksNow) {
    HeadlessHarness h;
    auto* killer = SceneObject::Create("Killer")->AddComponent<Counter>();
    auto* victim = SceneObject::Create("Victim")->AddComponent<Counter>();
    killer->victim = victim->gameObject();
    // Taken before the step, because the raw pointer must not be read once the frame has ended.
    Handle<Counter> hv = victim;
    h.Step(1);   // killer updates first (created first) and destroys the victim
    EXPECT_FALSE(hv);
    EXPECT_EQ(killer->updates, 1);

    auto* r = SceneObject::Create("Now")->AddComponent<Recorder>();
    r->label = "now";
    Events().clear();
    DestroyImmediate(r->gameObject());
    // Both callbacks are already in the list with no frame stepped, in the same order as a
    // deferred destruction gives.
    EXPECT_EQ(Events(), (std::vector<std::string>{"now.OnDisable", "now.OnDestroy"}));
    EXPECT_FALSE(h.Exists("Now"));
    h.Step(1);
}

TEST(CoreRoutine, CoAwaitIsTheSameAsCoYield) {
    HeadlessHarness h;
    auto* host = SceneObject::Create("H")->AddComponent<Counter>();
    int stage = 0;
    // The lambda captures nothing and takes the variable as a parameter. The lambda object is gone
    // after this statement, and captures would go with it, but the coroutine keeps its parameters.
    // The reference stays good because stage outlives the steps.
    host->StartCoroutine([](int& s) -> Coroutine {
        co_await WaitForSeconds{0.05f};
        s = 1;
    }(stage));
    // Two steps reach 0.04 s, short of the 0.05 s wait, and the third reaches 0.06 s.
    h.Step(2, 0.02f);
    EXPECT_EQ(stage, 0);
    h.Step(1, 0.02f);
    EXPECT_EQ(stage, 1);
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

TEST(CoreHandle, InterfaceHandlesAndHandlesAsKeys) {
    HeadlessHarness h;
    SceneObject* o = SceneObject::Create("Scorer");
    // The handle is typed by the interface, yet it follows the life of the component behind it:
    // destroying the object below makes it read null.
    Handle<IScorer> s = o->AddComponent<Aim>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Score(), 42);
    EXPECT_EQ(FindObjectsOfType<IScorer>().size(), 1u);
    std::unordered_set<Handle<SceneObject>> set{o, SceneObject::Create("Other")};
    EXPECT_TRUE(set.count(Handle<SceneObject>(o)));
    Destroy(o);
    EXPECT_FALSE(s);
    EXPECT_EQ(FindObjectsOfType<IScorer>().size(), 0u);
}

TEST(CoreRoutine, InvokeAndInvokeRepeatingFollowTheOwner) {
    HeadlessHarness h;
    auto* host = SceneObject::Create("H")->AddComponent<Counter>();
    int once = 0, many = 0;
    host->Invoke([&once] { ++once; }, 0.1f);
    // No initial delay and a 0.1 s interval give 5 runs in 0.5 s, while the single Invoke fires
    // once and not again.
    RoutineHandle rep = host->InvokeRepeating([&many] { ++many; }, 0.0f, 0.1f);
    h.Step(25, 0.02f);   // 0.5 s
    EXPECT_EQ(once, 1);
    EXPECT_EQ(many, 5);
    host->StopCoroutine(rep);
    // Another 0.2 s would have room for further runs, so an unchanged count shows that the routine
    // has really stopped.
    h.Step(10, 0.02f);
    EXPECT_EQ(many, 5);
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// An OnDestroy that spawns: the spawned object must not die unseen with its parent.
class Spawns : public MonoBehaviour {
protected:
    // Runs while the object is being taken down, so the parent passed to Create is already marked
    // as destroyed.
    void OnDestroy() override {
        SceneObject::Create("Orphan", gameObject())->AddComponent<Recorder>()->label = "orphan";
    }
};

TEST(CoreDestroy, ObjectCreatedUnderDyingParentGoesToRoot) {
    HeadlessHarness h;
    SceneObject* p = SceneObject::Create("Dying");
    p->AddComponent<Spawns>();
    Destroy(p);
    // The first frame runs OnDestroy and creates the orphan. The second shows that the orphan
    // outlives the removal of its intended parent.
    h.Step(2);
    EXPECT_TRUE(h.log.contains("\"Orphan\" cannot be created under the destroyed object \"Dying\""));
    // The path has no parent in front, so the object was placed at the root.
    EXPECT_TRUE(h.Exists("Orphan"));
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// Equality and hash agree on the key: two dead handles stay two keys in a set, and a dead
// handle is not the null handle (alive() and == nullptr answer liveness).
TEST(CoreHandle, DeadHandlesStayDistinctKeys) {
    HeadlessHarness h;
    Handle<SceneObject> a = SceneObject::Create("A");
    Handle<SceneObject> b = SceneObject::Create("B");
    // Both keys are inserted alive and looked up dead. The hash must not depend on liveness, or
    // the set would search the wrong bucket.
    std::unordered_set<Handle<SceneObject>> set{a, b};
    Destroy(a);
    Destroy(b);
    h.Step(1);
    EXPECT_FALSE(a.alive());
    // Comparing with nullptr asks whether the target is alive. Comparing two handles asks whether
    // they are the same key, so a dead handle still differs from an empty one.
    EXPECT_TRUE(a == nullptr);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == Handle<SceneObject>());
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(a), 1u);
    EXPECT_EQ(set.count(b), 1u);
    // A dead key is recognised as already present and the set does not grow.
    set.insert(a);
    EXPECT_EQ(set.size(), 2u);
    // Erasing works on a dead key and takes only that one; the other dead key remains.
    EXPECT_EQ(set.erase(a), 1u);
    EXPECT_EQ(set.count(b), 1u);
    Handle<SceneObject> again = SceneObject::Create("A2");   // may reuse a's slot
    // Even when the slot is used again, the new object must not match a key kept for the old one.
    EXPECT_FALSE(again == a);
    EXPECT_EQ(set.count(again), 0u);
}

// Destroys its own object (or the parent of its object) immediately from inside a callback,
// then keeps using its members.
class SelfDestroyer : public MonoBehaviour {
public:
    // Picks the kind of callback that makes the call. The default is Update, so a test has to set
    // another value before the first frame.
    enum class When { Update, Start, Routine };
    When when = When::Update;
    bool parent = false;
    std::vector<int> touched;

protected:
    void Start() override {
        if (when == When::Start) Kill();
        if (when == When::Routine) StartCoroutine(Run());
    }
    void Update() override {
        if (when == When::Update) Kill();
    }

private:
    // Yields once first, so Kill runs when the routine is resumed in a later frame and not from
    // inside Start.
    Coroutine Run() {
        co_yield nullptr;
        Kill();
    }
    void Kill() {
        // Falls back to the component's own object when there is no parent to destroy.
        SceneObject* target = parent && gameObject()->parent() ? gameObject()->parent() : gameObject();
        DestroyImmediate(target);
        // Allocates and writes after the destroy call, so using a freed component would have a
        // fair chance of showing up, above all under a memory checker.
        touched.assign(64, 7);   // members are still ours until the end of the frame
        touched.push_back(static_cast<int>(touched.size()));
    }
};

TEST(CoreDestroy, ImmediateDestroyFromOwnCallbackIsDeferredWithAnError) {
    struct Case {
        const char* name;
        SelfDestroyer::When when;
        bool parent;
    };
    const Case cases[] = {{"update", SelfDestroyer::When::Update, false},
                          {"start", SelfDestroyer::When::Start, false},
                          {"routine", SelfDestroyer::When::Routine, false},
                          {"parent from update", SelfDestroyer::When::Update, true}};
    // Each case has its own harness and log, so a message from an earlier case cannot satisfy a
    // later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        LogCapture log;
        SceneObject* root = SceneObject::Create("Holder");
        SceneObject* self = SceneObject::Create("Self", root);
        auto* d = self->AddComponent<SelfDestroyer>();
        // Can be set after AddComponent because Start and Update wait for the first stepped frame.
        d->when = c.when;
        d->parent = c.parent;
        Handle<SelfDestroyer> hd = d;
        // Three frames leave room for the slowest case, the routine, which starts in one frame and
        // destroys in a later one.
        h.Step(3);
        EXPECT_FALSE(hd);
        EXPECT_FALSE(h.Exists("Holder/Self"));
        // The holder goes only when it was itself the target. When it does, its child and the
        // component under test go with it.
        EXPECT_EQ(h.Exists("Holder"), !c.parent);
        // The message gives the full path of the target, which is the parent in the last case.
        EXPECT_TRUE(log.contains(c.parent ? "DestroyImmediate on object \"Holder\"" : "DestroyImmediate on object \"Holder/Self\""));
        EXPECT_TRUE(log.contains("destroyed at the end of the frame instead"));
    }
}

// Outside any callback of the target, DestroyImmediate stays immediate and silent.
TEST(CoreDestroy, ImmediateDestroyOfAnotherObjectFromACallbackStaysImmediate) {
    HeadlessHarness h;
    LogCapture log;
    auto* killer = SceneObject::Create("Killer")->AddComponent<Counter>();
    SceneObject* victim = SceneObject::Create("Victim");
    auto* r = victim->AddComponent<Recorder>();
    r->label = "victim";
    Events().clear();
    // The routine runs up to its first suspension inside StartCoroutine. It never suspends, so the
    // victim is gone when the call returns and no step is needed. The victim is passed as a
    // parameter because the lambda object does not outlive the statement.
    killer->StartCoroutine([](SceneObject* v) -> Coroutine {
        DestroyImmediate(v);
        // Makes the lambda a coroutine; without a co_ keyword in the body it would be an ordinary
        // function that returns nothing.
        co_return;
    }(victim));
    EXPECT_EQ(Events(), (std::vector<std::string>{"victim.OnDisable", "victim.OnDestroy"}));
    // The target has no callback running, so there is nothing to put off and nothing to report.
    EXPECT_FALSE(log.contains("DestroyImmediate on"));
    h.Step(1);
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// On waking, destroys another object or another component immediately.
class SiblingKiller : public MonoBehaviour {
public:
    // One victim is a separate object and the other a single component, because the activation
    // walk covers both children and components.
    Handle<SceneObject> victimObject;
    Handle<Component> victimComponent;

protected:
    void OnEnable() override {
        // Tests the handle first, so an empty one, or one whose target is already gone, is left
        // alone.
        if (victimObject) DestroyImmediate(victimObject);
        if (victimComponent) DestroyImmediate(victimComponent);
    }
};

// Activation walks a snapshot of components and children; one freed by an earlier callback of
// the same walk is skipped, never touched.
TEST(CoreDestroy, ImmediateDestroyOfASiblingDuringActivationIsSkippedByTheWalk) {
    HeadlessHarness h;
    SceneObject* parent = SceneObject::Create("Parent");
    // Keeps everything below asleep while the scene is built, so all the waking happens in the one
    // SetActive call further down.
    parent->SetActive(false);
    SceneObject* first = SceneObject::Create("First", parent);
    SceneObject* second = SceneObject::Create("Second", parent);
    auto* r = second->AddComponent<Recorder>();
    // The label matters for the check at the end: with the default label the event would read
    // R.OnEnable, and counting second.OnEnable would give 0 whatever happened.
    r->label = "second";
    // Added before the recorder on the same object, and First was created before Second. The
    // killer therefore wakes ahead of both victims, while the walk still has them to come.
    auto* killer = first->AddComponent<SiblingKiller>();
    killer->victimObject = second;
    auto* sameObject = first->AddComponent<Recorder>();
    sameObject->label = "same";
    killer->victimComponent = sameObject;
    Events().clear();
    parent->SetActive(true);
    EXPECT_FALSE(h.Exists("Parent/Second"));
    EXPECT_EQ(first->GetComponent<Recorder>(), nullptr);
    // Neither victim may be enabled after its destruction, although both were present when the
    // walk began.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "second.OnEnable"), 0);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "same.OnEnable"), 0);
    // Runs the end of a frame after the walk, so cleaning up after both removals is exercised as
    // well.
    h.Step(1);
}

}  // namespace
}  // namespace nf::test
