#pragma once
// What an animator writes to besides transforms. Renderers and widgets implement these;
// the animator finds them with GetComponent on the animated object (or the child a curve
// names), so the animation code needs no renderer headers.
#include <string>

#include "engine/core/color.hpp"

namespace nf {

// Takes sprite frames by their logical sprite path (a sprite renderer, a UI image).
class ISpriteFrameTarget {
public:
    virtual ~ISpriteFrameTarget() = default;
    virtual void SetSpriteByName(const std::string& spritePath) = 0;
};

// Takes colour curves ("color.r", "color.g", "color.b", "color.a").
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& c) = 0;
};

}  // namespace nf
