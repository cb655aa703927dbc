/*
 * Ray, point and overlap tests on plain shape values, with no state kept between calls. Tests
 * against one rotated box move the ray, centre or point into the box's own frame, where its sides
 * line up with the axes; two rotated rectangles are compared by projection instead. Ray directions
 * are normalised first, so distances are world units whatever length the caller's direction has.
 * Comparisons are inclusive, so shapes that just touch count as overlapping.
 */
#include "engine/physics/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace nf::geom {
namespace {

// A zero vector gives +Z instead of dividing by zero.
glm::vec3 normalized(glm::vec3 v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

// glm matrices are built by columns, so rot(a)[0] and rot(a)[1] are the turned x and y axes, and
// the transpose undoes the turn.
glm::mat2 rot(float a) {
    float c = std::cos(a), s = std::sin(a);
    return glm::mat2(c, s, -s, c);
}

}  // namespace

std::optional<Hit> Raycast(const Ray& ray, const Box& box, float maxDistance) {
    // Slab test in the box's own frame.
    glm::vec3 dir = normalized(ray.direction);
    // The transpose is the inverse only for a pure rotation, so scale belongs in halfExtents, not
    // in axes.
    glm::mat3 toLocal = glm::transpose(box.axes);
    glm::vec3 o = toLocal * (ray.origin - box.center);
    glm::vec3 d = toLocal * dir;
    // Each axis narrows the range [tMin, tMax] in which the ray is inside the box. From z = -5
    // along +Z against a half extent of 0.5, the range becomes 4.5 to 5.5 and the hit is at 4.5.
    float tMin = 0.0f, tMax = maxDistance;
    int hitAxis = -1;
    float hitSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float h = box.halfExtents[i];
        // Parallel to this pair of faces: the ray lies between them for its whole length or
        // misses, and dividing by d[i] would be meaningless.
        if (std::abs(d[i]) < 1e-8f) {
            if (o[i] < -h || o[i] > h) return std::nullopt;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h - o[i]) * inv;
        float t2 = (h - o[i]) * inv;
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // From inside the box no entry lies ahead, so hitAxis stays -1.
        if (t1 > tMin) {
            tMin = t1;
            hitAxis = i;
            hitSign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    Hit hit;
    hit.distance = tMin;
    hit.point = ray.origin + dir * tMin;
    if (hitAxis >= 0) {
        glm::vec3 n(0.0f);
        n[hitAxis] = hitSign;
        hit.normal = box.axes * n;
    } else {
        hit.normal = -dir;  // started inside
    }
    return hit;
}

std::optional<Hit> Raycast(const Ray& ray, const Sphere& s, float maxDistance) {
    glm::vec3 dir = normalized(ray.direction);
    glm::vec3 m = ray.origin - s.center;
    float b = glm::dot(m, dir);
    float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) return Hit{0.0f, ray.origin, -dir};
    // The origin is outside and the ray heads away from the centre.
    if (b > 0.0f) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the near side: 5 units from the centre with radius 1, b = -5 and c = 24,
    // so t = 4.
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    Hit hit;
    hit.distance = std::max(0.0f, t);
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = normalized(hit.point - s.center);
    return hit;
}

std::optional<Hit> Raycast(const Ray& ray, const Plane& plane, float maxDistance) {
    glm::vec3 dir = normalized(ray.direction);
    glm::vec3 n = normalized(plane.normal);
    float denom = glm::dot(n, dir);
    if (std::abs(denom) < 1e-8f) return std::nullopt;
    float t = glm::dot(plane.point - ray.origin, n) / denom;
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    // The normal is turned to face the side the ray came from.
    return Hit{t, ray.origin + dir * t, denom < 0.0f ? n : -n};
}

bool Overlaps(const Sphere& s, const Box& box) {
    glm::mat3 toLocal = glm::transpose(box.axes);
    glm::vec3 p = toLocal * (s.center - box.center);
    glm::vec3 closest = glm::clamp(p, -box.halfExtents, box.halfExtents);
    glm::vec3 d = p - closest;
    return glm::dot(d, d) <= s.radius * s.radius;
}

bool Overlaps(const Sphere& a, const Sphere& b) {
    glm::vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool Overlaps(const Sphere& s, const Plane& plane) {
    glm::vec3 n = normalized(plane.normal);
    return std::abs(glm::dot(s.center - plane.point, n)) <= s.radius;
}

bool Contains(const Box2D& b, glm::vec2 p) {
    glm::vec2 local = glm::transpose(rot(b.angleRadians)) * (p - b.center);
    return std::abs(local.x) <= b.halfExtents.x && std::abs(local.y) <= b.halfExtents.y;
}

bool Contains(const Circle2D& c, glm::vec2 p) {
    glm::vec2 d = p - c.center;
    return glm::dot(d, d) <= c.radius * c.radius;
}

bool Overlaps(const Box2D& a, const Box2D& b) {
    glm::mat2 ra = rot(a.angleRadians), rb = rot(b.angleRadians);
    // Opposite edges share a normal, so two axes per box are enough; a gap on one of them proves
    // separation.
    glm::vec2 axes[4] = {ra[0], ra[1], rb[0], rb[1]};
    glm::vec2 d = b.center - a.center;
    for (auto axis : axes) {
        float projA = a.halfExtents.x * std::abs(glm::dot(ra[0], axis)) + a.halfExtents.y * std::abs(glm::dot(ra[1], axis));
        float projB = b.halfExtents.x * std::abs(glm::dot(rb[0], axis)) + b.halfExtents.y * std::abs(glm::dot(rb[1], axis));
        if (std::abs(glm::dot(d, axis)) > projA + projB) return false;
    }
    return true;
}

bool Overlaps(const Circle2D& a, const Circle2D& b) {
    glm::vec2 d = a.center - b.center;
    float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool Overlaps(const Box2D& a, const Circle2D& c) {
    glm::vec2 local = glm::transpose(rot(a.angleRadians)) * (c.center - a.center);
    glm::vec2 closest = glm::clamp(local, -a.halfExtents, a.halfExtents);
    glm::vec2 d = local - closest;
    return glm::dot(d, d) <= c.radius * c.radius;
}

}  // namespace nf::geom
