/*
 * Turns a fill amount into the polygon of the filled part of the unit square. Bar fills return a
 * rectangle at once. Radial fills look up a pivot, a start angle and a full sweep, then build a
 * fan in sweep order: the pivot, the point where the starting ray leaves the square, the corners
 * swept past, and the exit point of the ending ray. A clockwise fill therefore winds clockwise.
 */
#include "engine/render/fill.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nf::render {
namespace {

constexpr float kPi = 3.14159265358979f;

float Rad(float deg) { return deg * kPi / 180.0f; }

// Where a ray from p (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(glm::vec2 p, glm::vec2 d) {
    // t becomes the distance along d to the first edge reached. Components within 1e-6 of zero are
    // skipped: cos(90 degrees) comes out in float as about -4e-8, and from a pivot at x = 0 that
    // would give t = 0, leaving the ray stuck at the pivot instead of reaching the top edge.
    float t = std::numeric_limits<float>::max();
    if (d.x > 1e-6f) t = std::min(t, (1.0f - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    if (t == std::numeric_limits<float>::max()) t = 0.0f;
    glm::vec2 q = p + d * t;
    // Snap rounding noise onto the edges.
    auto snap = [](float v) {
        if (std::fabs(v) < 1e-5f) return 0.0f;
        if (std::fabs(v - 1.0f) < 1e-5f) return 1.0f;
        return v;
    };
    return {snap(q.x), snap(q.y)};
}

struct Radial {
    glm::vec2 pivot;
    float startDeg;  // direction of the first edge of the sweep (counter-clockwise degrees from +x)
    float sweepDeg;  // full sweep at amount 1
};

Radial RadialFor(const FillSpec& s) {
    // For the partial sweeps the clockwise start is the counter-clockwise end.
    auto partial = [&](glm::vec2 pivot, float lo, float sweep) {
        // From the bottom-left corner the square spans 0 to 90 degrees, so a clockwise fill starts
        // at 90, up the left edge, and turns down to 0.
        return Radial{pivot, s.clockwise ? lo + sweep : lo, sweep};
    };
    switch (s.method) {
        case FillMethod::Radial90:
            switch (s.origin) {
                case FillOrigin::TopLeft: return partial({0, 1}, -90.0f, 90.0f);
                case FillOrigin::TopRight: return partial({1, 1}, 180.0f, 90.0f);
                case FillOrigin::BottomRight: return partial({1, 0}, 90.0f, 90.0f);
                default: return partial({0, 0}, 0.0f, 90.0f);
            }
        case FillMethod::Radial180:
            switch (s.origin) {
                case FillOrigin::Left: return partial({0, 0.5f}, -90.0f, 180.0f);
                case FillOrigin::Top: return partial({0.5f, 1}, 180.0f, 180.0f);
                case FillOrigin::Right: return partial({1, 0.5f}, 90.0f, 180.0f);
                default: return partial({0.5f, 0}, 0.0f, 180.0f);
            }
        default:
            switch (s.origin) {
                case FillOrigin::Right: return {{0.5f, 0.5f}, 0.0f, 360.0f};
                case FillOrigin::Top: return {{0.5f, 0.5f}, 90.0f, 360.0f};
                case FillOrigin::Left: return {{0.5f, 0.5f}, 180.0f, 360.0f};
                default: return {{0.5f, 0.5f}, -90.0f, 360.0f};
            }
    }
}

}  // namespace

std::vector<glm::vec2> FillPolygon(const FillSpec& spec) {
    // std::clamp would let NaN through, and the test below would not catch it. Infinity also
    // counts as nothing filled, not as full.
    float amount = std::clamp(std::isfinite(spec.amount) ? spec.amount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};

    if (spec.method == FillMethod::Horizontal) {
        bool fromRight = spec.origin == FillOrigin::Right;
        float x0 = fromRight ? 1.0f - amount : 0.0f;
        float x1 = fromRight ? 1.0f : amount;
        return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
    }
    if (spec.method == FillMethod::Vertical) {
        bool fromTop = spec.origin == FillOrigin::Top;
        float y0 = fromTop ? 1.0f - amount : 0.0f;
        float y1 = fromTop ? 1.0f : amount;
        return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
    }

    Radial r = RadialFor(spec);
    float dir = spec.clockwise ? -1.0f : 1.0f;
    float sweep = r.sweepDeg * amount;
    auto pointAt = [&](float deg) {
        return ExitPoint(r.pivot, {std::cos(Rad(deg)), std::sin(Rad(deg))});
    };

    std::vector<glm::vec2> poly;
    poly.push_back(r.pivot);
    poly.push_back(pointAt(r.startDeg));

    // Square corners strictly inside the sweep, in sweep order.
    struct Corner {
        float rel;
        glm::vec2 p;
    };
    std::vector<Corner> corners;
    const glm::vec2 all[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (glm::vec2 c : all) {
        glm::vec2 d = c - r.pivot;
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
        float deg = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Degrees turned from the start to reach this corner, in the direction of the fill. For a
        // clockwise sweep from 90, corner (1, 1) at 45 gives 45, while (0, 1) at 135 gives -45,
        // which fmod leaves negative, so it is wrapped to 315.
        float rel = std::fmod((deg - r.startDeg) * dir, 360.0f);
        if (rel < 0.0f) rel += 360.0f;
        // The margin leaves out corners that lie on the first or last ray, since pointAt already
        // yields those points and they would appear twice.
        if (rel > 1e-3f && rel < sweep - 1e-3f) corners.push_back({rel, c});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.rel < b.rel; });
    for (const Corner& c : corners) poly.push_back(c.p);

    glm::vec2 end = pointAt(r.startDeg + dir * sweep);
    glm::vec2 last = poly.back();
    // Only a repeat of the last point is dropped. After a full circle the end equals the second
    // point instead, and it must be added to close the fan.
    if (std::fabs(end.x - last.x) > 1e-5f || std::fabs(end.y - last.y) > 1e-5f) poly.push_back(end);
    return poly;
}

float PolygonArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        // Shoelace sum: its sign follows the winding, so fabs makes clockwise and
        // counter-clockwise polygons give the same area. No points give 0.
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace nf::render
