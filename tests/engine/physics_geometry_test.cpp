/*
 * These tests check plain shape maths on values, with no scene, harness or steps. Rays are cast at
 * boxes, spheres and planes, then shapes are tested against each other in three and in two
 * dimensions. Boxes take a centre, half extents and a rotation, so an extent of 1 spans 2 units.
 * Many cases come in pairs that lie just inside and just outside an edge.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/geometry.hpp"

using namespace nf::geom;

TEST(PhysicsGeometry, RaycastsAgainstEachShape) {
    Box box{{0, 0, 10}, {1, 1, 1}, glm::mat3(1.0f)};
    Sphere sphere{{0, 0, 10}, 2.0f};
    Plane plane{{0, 0, 10}, {0, 0, -1}};
    Ray forward{{0, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* name;
        std::optional<Hit> hit;
        bool expectHit;
        float distance;
    };
    // The box's near face is at 10 - 1 = 9, so a limit of 8.5 misses it. A ray that starts inside
    // the box hits at distance 0, and a box behind the origin is no hit.
    const Case cases[] = {
        {"box ahead", Raycast(forward, box, 100), true, 9.0f},
        {"box beyond max", Raycast(forward, box, 8.5f), false, 0},
        {"box behind", Raycast(Ray{{0, 0, 20}, {0, 0, 1}}, box, 100), false, 0},
        {"inside box", Raycast(Ray{{0, 0, 10}, {1, 0, 0}}, box, 100), true, 0.0f},
        {"sphere ahead", Raycast(forward, sphere, 100), true, 8.0f},
        {"sphere missed", Raycast(Ray{{3, 0, 0}, {0, 0, 1}}, sphere, 100), false, 0},
        {"plane ahead", Raycast(forward, plane, 100), true, 10.0f},
        {"plane parallel", Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, plane, 100), false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit.has_value(), c.expectHit) << c.name;
        // Compares distances only when a hit was both expected and found, so a failing row never
        // dereferences an empty result.
        if (c.hit && c.expectHit) {
            EXPECT_NEAR(c.hit->distance, c.distance, 1e-4f) << c.name;
        }
    }
    auto h = Raycast(forward, box, 100);
    EXPECT_NEAR(h->normal.z, -1.0f, 1e-5f);
}

TEST(PhysicsGeometry, RotatedBoxesAndOverlaps) {
    // A thin box rotated 90 degrees about y stretches along z instead of x.
    glm::mat3 rotY = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Box thin{{0, 0, 0}, {5, 0.1f, 0.1f}, rotY};
    EXPECT_TRUE(Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, thin, 100).has_value());
    EXPECT_FALSE(Raycast(Ray{{3, 0, -10}, {0, 0, 1}}, thin, 100).has_value());
    EXPECT_TRUE(Overlaps(Sphere{{0, 0, 4.5f}, 0.2f}, thin));
    EXPECT_FALSE(Overlaps(Sphere{{4.5f, 0, 0}, 0.2f}, thin));
    // Touching counts as overlap: the sphere's lowest point is at 0.5 - 0.5 = 0, right on the
    // plane.
    EXPECT_TRUE(Overlaps(Sphere{{0, 0.5f, 0}, 0.5f}, Plane{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_FALSE(Overlaps(Sphere{{0, 0.6f, 0}, 0.5f}, Plane{{0, 0, 0}, {0, 1, 0}}));
}

TEST(PhysicsGeometry, TwoDimensionalContainsAndOverlaps) {
    Box2D square{{0, 0}, {1, 1}, 0.0f};
    Box2D diamond{{2.3f, 0}, {1, 1}, 3.14159265f / 4.0f};  // corner reaches x = 2.3 - 1.414
    EXPECT_TRUE(Contains(square, {0.99f, -0.99f}));
    EXPECT_FALSE(Contains(square, {1.01f, 0}));
    EXPECT_TRUE(Contains(diamond, {1.0f, 0}));
    EXPECT_FALSE(Contains(diamond, {1.5f, 0.7f}));
    // The diamond's corner at 0.886 is inside the square's edge at 1. Centred at 2.5 instead, the
    // corner is at 1.086 and a gap opens.
    EXPECT_TRUE(Overlaps(square, diamond));
    EXPECT_FALSE(Overlaps(square, Box2D{{2.5f, 0}, {1, 1}, 3.14159265f / 4.0f}));
    EXPECT_TRUE(Overlaps(Circle2D{{0, 0}, 1}, Circle2D{{2, 0}, 1}));
    EXPECT_FALSE(Overlaps(Circle2D{{0, 0}, 1}, Circle2D{{2.01f, 0}, 1}));
    // The square's nearest point is its corner (1, 1), at a distance of 0.707 here and 0.849 in
    // the next case, against a radius of 0.75. Checking each axis by itself would accept both.
    EXPECT_TRUE(Overlaps(square, Circle2D{{1.5f, 1.5f}, 0.75f}));
    EXPECT_FALSE(Overlaps(square, Circle2D{{1.6f, 1.6f}, 0.75f}));
}
