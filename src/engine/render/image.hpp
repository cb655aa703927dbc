#pragma once
// CPU-side RGBA8 pixels (row 0 at the top), the form textures are created from, read back
// into and encoded from.
#include <cstdint>
#include <vector>

#include "engine/render/types.hpp"

namespace nf::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }

    // Colour of one pixel as 0..255 components; (x, y) from the top-left. Out of range gives 0s.
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    Pixel At(int x, int y) const;

    static Image Filled(int width, int height, Pixel colour);
    // The "missing image" look: magenta and black squares of `cell` pixels.
    static Image Placeholder(int size = 32, int cell = 8);
};

}  // namespace nf::render
