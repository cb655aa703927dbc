#pragma once
// A sprite is a rectangle of a texture with a pivot and a pixels-per-unit scale.
#include "engine/render/types.hpp"

namespace nf::render {

struct Sprite {
    TextureId texture = kNoTexture;
    // Pixel rectangle inside the texture; (x, y) is its top-left corner in image rows
    // (row 0 is the top of the image file).
    Rect rect;
    // Pivot in 0..1 of the rect, measured from its bottom-left corner.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    glm::vec2 WorldSize() const {
        float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        return {rect.w / ppu, rect.h / ppu};
    }
};

}  // namespace nf::render
