#pragma once
// Shape tests used by the physics queries. World-space shapes; boxes may be rotated.
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace nf::geom {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be unit length; it is normalised
};

// An oriented box: centre, half extents along its own axes, and its rotation (columns are
// the box's axes in world space).
struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::mat3 axes{1.0f};
};

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

// A plane through point with normal (not necessarily unit length).
struct Plane {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct Hit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// Nearest hit at a distance in [0, maxDistance]; a ray starting inside a solid hits at 0.
std::optional<Hit> Raycast(const Ray& ray, const Box& box, float maxDistance);
std::optional<Hit> Raycast(const Ray& ray, const Sphere& sphere, float maxDistance);
// Planes are two-sided.
std::optional<Hit> Raycast(const Ray& ray, const Plane& plane, float maxDistance);

bool Overlaps(const Sphere& s, const Box& box);
bool Overlaps(const Sphere& a, const Sphere& b);
// Planes are infinitely thin: a sphere overlaps one when it touches it.
bool Overlaps(const Sphere& s, const Plane& plane);

// 2D shapes (x, y), for triggers and pointer hit tests.
struct Box2D {
    glm::vec2 center{0.0f};
    glm::vec2 halfExtents{0.5f};
    float angleRadians = 0.0f;
};
struct Circle2D {
    glm::vec2 center{0.0f};
    float radius = 0.5f;
};

bool Contains(const Box2D& b, glm::vec2 p);
bool Contains(const Circle2D& c, glm::vec2 p);
bool Overlaps(const Box2D& a, const Box2D& b);  // separating axis test
bool Overlaps(const Circle2D& a, const Circle2D& b);
bool Overlaps(const Box2D& a, const Circle2D& b);

}  // namespace nf::geom
