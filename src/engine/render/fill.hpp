#pragma once
// Geometry of a partly filled image (progress bars, radial timers). Everything here works in
// the image's unit square: (0,0) bottom-left, (1,1) top-right; the caller maps the points onto
// the image's corners and texture rectangle.
#include <vector>

#include <glm/vec2.hpp>

namespace nf::render {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where the fill starts. Which values apply depends on the method:
//   Horizontal: Left, Right          Vertical: Bottom, Top
//   Radial90:   BottomLeft, TopLeft, TopRight, BottomRight (the pivot corner)
//   Radial180:  Bottom, Left, Top, Right (the pivot edge)
//   Radial360:  Bottom, Right, Top, Left (where the sweep starts, around the centre)
// A value that does not fit the method falls back to that method's first one.
enum class FillOrigin { Left, Right, Bottom, Top, BottomLeft, TopLeft, TopRight, BottomRight };

struct FillSpec {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1.0f;     // clamped to 0..1
    bool clockwise = true;   // radial methods only
};

// The filled part as a polygon that is star-shaped around its first point (so a triangle fan
// from point 0 covers it). Empty when nothing is filled. Horizontal and vertical fills give
// the 4 corners counter-clockwise from the bottom-left of the filled part.
std::vector<glm::vec2> FillPolygon(const FillSpec& spec);

// Area of a simple polygon (for checks and tests).
float PolygonArea(const std::vector<glm::vec2>& points);

}  // namespace nf::render
