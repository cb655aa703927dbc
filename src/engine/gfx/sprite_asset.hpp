#pragma once
// Sprites as assets: a rectangle of a shared texture with a pivot and pixels per unit.
//
//   auto star = nf::Resources::Load<nf::Sprite>("Showcase/Star");   // Star.png or Star.svg
//   nf::AssetRef<nf::Sprite> field;                                  // "sprite": "Showcase/Star"
//   auto sheet = nf::Resources::Load<nf::SpriteSheet>("Showcase/Dots");  // Dots.sheet.json
//
// Loading (RegisterSpriteLoaders, called by RegisterGfxComponents):
// - A sprite file is a PNG or SVG under the content folder; the whole image is the sprite,
//   pivot at the centre, 100 pixels per unit. An optional "<name>.sprite.json" next to it
//   may set "pivot": [x, y] (0..1 from the bottom-left), "pixelsPerUnit" and "rect":
//   [x, y, w, h] (pixels, from the top-left of the image; clamped to the image).
// - A sheet is "<name>.sheet.json": {"image": "Dots.png", "pixelsPerUnit": 100,
//   "pivot": [0.5, 0.5], "frames": [{"name": "a", "rect": [0, 0, 32, 32], "pivot": [..]}],
//   "grid": {"cellWidth": 32, "cellHeight": 32, "count": 4, "prefix": "dot_"}} (frames and a
//   grid may both be given; grid cells are named prefix + index, row by row). The image is
//   looked up next to the sheet file and may not leave the content folder.
// - A missing or corrupt image still loads: the sprite shows the magenta/black placeholder
//   and the decoder's log line names the file. A bad side file logs and is ignored.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/texture.hpp"
#include "engine/render/sprite.hpp"

namespace nf {

class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, render::Rect rect = {},
                                          glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    std::string name;          // file stem or frame name
    std::string path;          // logical path it was loaded from ("" when made in code)
    std::shared_ptr<Texture2D> texture;
    render::Rect rect;         // pixels, (x, y) top-left in image rows
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    glm::vec2 worldSize() const;
    // The backend form (texture id on the active backend).
    render::Sprite ForDraw() const;
};

class SpriteSheet {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    std::vector<std::shared_ptr<Sprite>> frames;

    // nullptr when no frame has that name.
    std::shared_ptr<Sprite> Find(const std::string& frameName) const;
};

void RegisterSpriteLoaders();

}  // namespace nf
