/*
 * Reads single pixels and makes solid or checkered images, with four bytes per pixel stored row
 * after row; a non-positive size makes Filled return an empty image.
 */
#include "engine/render/image.hpp"

#include <cstddef>

namespace nf::render {

Image::Pixel Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // width, height and rgba are public and can disagree, so the buffer's real length is checked
    // as well.
    if (i + 3 >= rgba.size()) return {};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Image Image::Filled(int width, int height, Pixel colour) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = colour.r;
        img.rgba[i + 1] = colour.g;
        img.rgba[i + 2] = colour.b;
        img.rgba[i + 3] = colour.a;
    }
    return img;
}

Image Image::Placeholder(int size, int cell) {
    if (size <= 0) size = 32;
    if (cell <= 0) cell = 8;
    Image img = Filled(size, size, {0, 0, 0, 255});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Squares whose column and row numbers add up to an even number turn magenta: with
            // cell 8, pixel (0, 0) does, (8, 0) stays black and (8, 8) does again.
            if (((x / cell) + (y / cell)) % 2 == 0) {
                size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
                img.rgba[i] = 255;
                img.rgba[i + 1] = 0;
                img.rgba[i + 2] = 255;
            }
        }
    }
    return img;
}

}  // namespace nf::render
