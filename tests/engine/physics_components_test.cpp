/*
 * These tests build small scenes under the headless harness and check collider queries, trigger
 * contacts and body motion. Objects are placed through their transforms; a test then either calls
 * a static query such as Raycast or OverlapPoint, or steps frames and reads what a Contacts
 * listener recorded. The queries see a moved, scaled or disabled collider without a step in
 * between, while contacts are checked after stepping. In each test the harness exists before the
 * first object is created.
 */
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "engine/physics/physics.hpp"

namespace {

// Records the trigger contacts of its object.
class Contacts : public nf::MonoBehaviour, public nf::ITriggerListener2D, public nf::ITriggerListener {
public:
    // Kept in order of arrival, so a test can check both the sequence and that nothing came twice.
    // The 3D events carry a 3 to tell them from the 2D ones.
    std::vector<std::string> seen;
    void OnTriggerEnter2D(nf::Collider2D* o) override { seen.push_back("enter " + (o ? o->name() : "?")); }
    // The other collider may be null when its object was destroyed, and the entry then ends in
    // "gone".
    void OnTriggerExit2D(nf::Collider2D* o) override { seen.push_back("exit " + (o ? o->name() : "gone")); }
    void OnTriggerEnter(nf::Collider* o) override { seen.push_back("enter3 " + (o ? o->name() : "?")); }
    void OnTriggerExit(nf::Collider* o) override { seen.push_back("exit3 " + (o ? o->name() : "gone")); }
};

constexpr float kFixed = 0.02f;  // one fixed step per frame

using Seen = std::vector<std::string>;

TEST(PhysicsTriggers2D, EnterOnceOnBothAndExitWhenTheyPartOrOneGoes) {
    nf::HeadlessHarness h;
    nf::SceneObject* zone = nf::SceneObject::Create("Zone");
    auto* box = zone->AddComponent<nf::BoxCollider2D>();
    box->isTrigger = true;
    // Full width and height: the zone reaches from -1 to 1 on both axes.
    box->size = {2, 2};
    auto* zc = zone->AddComponent<Contacts>();
    nf::SceneObject* ball = nf::SceneObject::Create("Ball");
    ball->AddComponent<nf::CircleCollider2D>()->radius = 0.5f;
    auto* bc = ball->AddComponent<Contacts>();
    ball->transform()->SetPosition({5, 0, 0});
    // A solid collider overlapping the ball but no trigger: never a contact.
    nf::SceneObject* wall = nf::SceneObject::Create("Wall");
    wall->AddComponent<nf::BoxCollider2D>();
    wall->transform()->SetPosition({5, 0, 0});

    h.Step(2, kFixed);
    EXPECT_TRUE(zc->seen.empty());
    ball->transform()->SetPosition({1.4f, 0, 0});  // circle reaches into the box
    // The overlap lasts for three steps but must give a single enter, not one per step.
    h.Step(3, kFixed);
    EXPECT_EQ(zc->seen, (Seen{"enter Ball"}));
    EXPECT_EQ(bc->seen, (Seen{"enter Zone"}));
    // 1.6 - 0.5 = 1.1 is past the zone's edge at 1, where 1.4 - 0.5 = 0.9 was inside it. Both
    // objects hear of the exit although only the zone is a trigger.
    ball->transform()->SetPosition({1.6f, 0, 0});
    h.Step(2, kFixed);
    EXPECT_EQ(zc->seen, (Seen{"enter Ball", "exit Ball"}));
    EXPECT_EQ(bc->seen, (Seen{"enter Zone", "exit Zone"}));

    // The zone follows its transform: rotated 45 degrees its corner reaches x = 1.41.
    zone->transform()->SetEulerAngles({0, 0, 45});
    // The circle reaches back to 1.3, short of the turned corner at 1.41 but beyond the unturned
    // edge at 1, so only a rotated box gives this contact.
    ball->transform()->SetPosition({1.8f, 0, 0});
    h.Step(1, kFixed);
    EXPECT_EQ(bc->seen.back(), "enter Zone");
    // bc belongs to the ball, so from here on only zc may be read.
    nf::Destroy(ball);
    h.Step(1, kFixed);
    EXPECT_EQ(zc->seen.back(), "exit gone") << "the live side hears that the contact ended";
}

TEST(PhysicsHitTests2D, OverlapPointRespectsLayersDepthAndEnabled) {
    nf::HeadlessHarness h;
    // Makes boxes over the same point that differ in layer and z. The lower z wins: Front at -1
    // beats Lane at 0, which beats Back at 1.
    auto make = [](const char* name, int layer, float z) {
        nf::SceneObject* o = nf::SceneObject::Create(name);
        o->layer = layer;
        o->transform()->SetPosition({0, 0, z});
        return o->AddComponent<nf::BoxCollider2D>();
    };
    auto* back = make("Back", 0, 1.0f);
    auto* front = make("Front", 8, -1.0f);
    auto* lane = make("Lane", 9, 0.0f);
    lane->transform()->SetLocalScale({0.2f, 1, 1});  // 0.2 wide
    struct Case {
        glm::vec2 point;
        int mask;
        const char* expected;
    };
    // The mask is applied before depth is compared, so Lane wins once Front's layer is left out. x
    // = 0.3 misses Lane, which ends at 0.1 after scaling, and 0.6 misses the unit boxes, which end
    // at 0.5.
    const Case cases[] = {
        {{0, 0}, nf::Layers::AllLayers, "Front"},
        {{0, 0}, nf::Layers::Mask(0), "Back"},
        {{0, 0}, nf::Layers::Mask(9) | nf::Layers::Mask(0), "Lane"},
        {{0.3f, 0}, nf::Layers::Mask(9), nullptr},
        {{0, 0}, nf::Layers::Mask(3), nullptr},
        {{0.6f, 0}, nf::Layers::AllLayers, nullptr},
    };
    for (const auto& c : cases) {
        nf::Collider2D* hit = nf::Physics2D::OverlapPoint(c.point, c.mask);
        EXPECT_EQ(hit ? hit->name() : std::string("none"), c.expected ? c.expected : "none")
            << "point " << c.point.x << " mask " << c.mask;
    }
    // The list is ordered like the single query, lowest z first: Front, Lane, Back.
    auto all = nf::Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], front);
    EXPECT_EQ(all[2], back);
    // Disabling a collider and deactivating its object both take it out of the queries at once.
    // After the two changes only Lane is left.
    front->SetEnabled(false);
    EXPECT_EQ(nf::Physics2D::OverlapPoint({0, 0}), lane);
    back->gameObject()->SetActive(false);
    EXPECT_EQ(nf::Physics2D::OverlapPointAll({0, 0}).size(), 1u);
}

// Sets up a row along z: a ball at 5 and a platform at 10, both at height 0.5 over a ground plane
// at y = 0. A forward ray at that height meets the ball at 4.5 and the platform at 9.5.
class Physics3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names have to be registered before GetMask can turn them into bits; layer 9 gives 1
        // << 9, which is 512.
        nf::Layers::SetLayerName(8, "Ground");
        nf::Layers::SetLayerName(9, "Platform");
        ground_ = nf::SceneObject::Create("Ground");
        ground_->layer = 8;
        ground_->AddComponent<nf::PlaneCollider>();
        platform_ = nf::SceneObject::Create("Platform");
        platform_->layer = 9;
        platform_->tag = "Platform";
        platform_->transform()->SetPosition({0, 0.5f, 10});
        platform_->AddComponent<nf::BoxCollider>();
        ball_ = nf::SceneObject::Create("Ball");
        ball_->transform()->SetPosition({0, 0.5f, 5});
        ball_->AddComponent<nf::SphereCollider>();
    }
    // As a member, the harness exists before SetUp creates the first object and lasts until the
    // test body has ended.
    nf::HeadlessHarness h_;
    nf::SceneObject *ground_ = nullptr, *platform_ = nullptr, *ball_ = nullptr;
};

TEST_F(Physics3DTest, RaycastNearestHitByLayer) {
    const int platformMask = nf::Layers::GetMask({"Platform"});
    const int groundMask = nf::Layers::GetMask({"Ground"});
    EXPECT_EQ(platformMask, 1 << 9);
    nf::Ray forward{{0, 0.5f, 0}, {0, 0, 1}};
    // The direction has length 2, yet the ground below y = 5 is expected at distance 5, not 2.5:
    // distances are in world units whatever the direction's length.
    nf::Ray down{{0.3f, 5, 3}, {0, -2, 0}};
    struct Case {
        nf::Ray ray;
        float maxDistance;
        int mask;
        const char* expected;
        float distance;
    };
    // A mask lets the ray pass through colliders on other layers, so the platform is found behind
    // the ball. The limits fall just short of their targets: 9 against 9.5, and 4 against 5.
    const Case cases[] = {
        {forward, nf::Physics::kInfinity, nf::Layers::AllLayers, "Ball", 4.5f},
        {forward, nf::Physics::kInfinity, platformMask, "Platform", 9.5f},
        {forward, 9.0f, platformMask, nullptr, 0},
        {forward, nf::Physics::kInfinity, groundMask, nullptr, 0},  // parallel above the ground
        {down, 100.0f, groundMask, "Ground", 5.0f},
        {down, 4.0f, groundMask, nullptr, 0},
    };
    for (const auto& c : cases) {
        auto hit = nf::Physics::Raycast(c.ray, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << (c.expected ? c.expected : "none");
        if (!hit) continue;
        EXPECT_EQ(hit->collider->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
    auto hit = nf::Physics::Raycast(forward, 100.0f, platformMask);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->collider->CompareTag("Platform"));
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->transform(), platform_->transform());
    // Ball and platform; the ground runs parallel to the ray and adds no hit.
    EXPECT_EQ(nf::Physics::RaycastAll(forward).size(), 2u);
    // Code that keeps a hit has to test its collider before use, since it turns empty once the
    // object is destroyed.
    nf::Destroy(platform_);
    EXPECT_FALSE(hit->collider) << "a kept hit does not keep a destroyed collider";
    EXPECT_FALSE(nf::Physics::Raycast(forward, 100.0f, platformMask));
}

TEST_F(Physics3DTest, OverlapSphereByLayerFollowsTransforms) {
    auto names = [](const std::vector<nf::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The platform ends at z = 10.5 and the sphere reaches back to 10.4, so they overlap by 0.1.
    EXPECT_EQ(names(nf::Physics::OverlapSphere({0, 0.5f, 10.9f}, 0.5f, nf::Layers::Mask(9))), (Names{"Platform"}));
    EXPECT_EQ(names(nf::Physics::OverlapSphere({0, 0.5f, 10.9f}, 0.5f, nf::Layers::Mask(0))), (Names{}));
    EXPECT_EQ(names(nf::Physics::OverlapSphere({0, 3, 5}, 0.5f)), (Names{}));
    // The names are compared in order, so this also expects Ground before Ball, the order in which
    // they were created.
    EXPECT_EQ(names(nf::Physics::OverlapSphere({0, 0.4f, 5}, 0.5f)), (Names{"Ground", "Ball"}));
    platform_->transform()->SetLocalScale({1, 1, 4});  // now reaches z = 12
    // Scaled by 4 the platform's half length is 2, so it ends at 12, and the sphere reaches back
    // to 11.8.
    EXPECT_EQ(names(nf::Physics::OverlapSphere({0, 0.5f, 12.3f}, 0.5f, nf::Layers::Mask(9))), (Names{"Platform"}));
}

TEST(PhysicsBodies, FallUnderGravityAtTheFixedStepUnlessKinematic) {
    nf::HeadlessHarness h;
    auto body = [](const char* name, bool kinematic) {
        nf::SceneObject* o = nf::SceneObject::Create(name);
        o->AddComponent<nf::SphereCollider>()->radius = 0.25f;
        auto* b = o->AddComponent<nf::Rigidbody>();
        b->isKinematic = kinematic;
        return b;
    };
    nf::Rigidbody* falling = body("Falling", false);
    nf::Rigidbody* held = body("Held", true);
    // A kinematic body must stay put even with a velocity of its own, not just without gravity.
    held->velocity = {0, -5, 0};
    auto* contacts = falling->gameObject()->AddComponent<Contacts>();
    // A trigger zone below the falling body.
    nf::SceneObject* zone = nf::SceneObject::Create("Zone");
    zone->transform()->SetPosition({0, -2, 0});
    zone->AddComponent<nf::BoxCollider>()->isTrigger = true;

    h.Step(50, kFixed);  // 1 s of fixed steps
    // Each step updates the velocity first and then moves by the new velocity. After 50 steps the
    // drop is 9.81 * 0.0004 * 1275 = 5.003; moving first would give 1225 in place of 1275, or
    // 4.807, far outside the tolerance.
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // Semi-implicit steps: y = -g dt^2 n(n+1)/2.
    EXPECT_NEAR(falling->position().y, -9.81f * kFixed * kFixed * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(held->position(), glm::vec3(0.0f));
    // The body falls right through the zone, from y = -1.5 to -2.5, so there is one enter and one
    // exit and no stop on it.
    EXPECT_EQ(contacts->seen, (Seen{"enter3 Zone", "exit3 Zone"}));

    // Fewer frames than fixed steps: a 1/60 s frame runs a fixed step only when one is due.
    falling->isKinematic = true;
    glm::vec3 p = falling->position();
    // Ten such frames cover about 0.167 s, enough for several fixed steps, and none may move the
    // body while it is kinematic.
    h.Step(10, 1.0f / 60.0f);
    EXPECT_EQ(falling->position(), p);
    falling->isKinematic = false;
    falling->useGravity = false;
    falling->velocity = {1, 0, 0};
    h.Step(3, kFixed);
    // Three steps of 0.02 s at speed 1 make 0.06. One step more or less would be off by 0.02, well
    // above the tolerance.
    EXPECT_NEAR(falling->position().x, p.x + 0.06f, 1e-4f);
}

}  // namespace
