/*
 * Computes the heights and columns that boxes cover. Both span builders and PassedLine rest on
 * Extent, and the rising flag only decides on which side of y the tail lies.
 */
#include "modes/mode_geometry.hpp"

#include "foundation/game_constants.hpp"

namespace nf::mode_geometry {

float HalfBox() { return 0.5f * GameConstants::BOX_SIZE; }

// A sizeY below the full box size would leave sizeY - h under h, so the max keeps the covered
// height at least one whole box.
float Extent(float sizeY) { return std::max(HalfBox(), sizeY - HalfBox()); }

Span TightSpan(float y, float sizeY, bool rising) {
    const float h = HalfBox(), e = Extent(sizeY);
    return rising ? Span{y - e, y + h} : Span{y - h, y + e};
}

Span LooseSpan(float y, float sizeY, bool rising, float judgeHeight) {
    const float g = GameConstants::BOX_TOUCH_TOLERANCE * judgeHeight;
    // The head side gets g in both cases, but at a sizeY of 2.8 or more the loose span ends
    // exactly at the tail.
    const float tailMargin = sizeY >= LONG_BOX_SIZE ? 0.0f : g;
    const float e = Extent(sizeY);
    return rising ? Span{y - tailMargin - e, y + g} : Span{y - g, y + tailMargin + e};
}

bool InTightColumn(float x, float boxX) { return boxX - TOUCH_HALF_WIDTH <= x && x <= boxX + TOUCH_HALF_WIDTH; }

bool InLooseColumn(float x, float boxX) {
    const float w = TOUCH_HALF_WIDTH + NEAR_EXTRA_WIDTH;
    return boxX - w <= x && x <= boxX + w;
}

bool PassedLine(float y, float sizeY, bool rising, float perfectY, float judgeHeight) {
    const float reach = Extent(sizeY) + GameConstants::BOX_TOUCH_TOLERANCE * judgeHeight;
    return rising ? y - reach > perfectY : y + reach < perfectY;
}

}  // namespace nf::mode_geometry
