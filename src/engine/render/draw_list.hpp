#pragma once
// A frame's drawing as plain commands. Render components fill a DrawList each frame; the
// backend sorts it (stably: equal keys keep the order they were added in) and draws it.
// Every position is already in screen space: game-area pixels, origin bottom-left, y up.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/fill.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/types.hpp"

namespace nf::render {

// Corners of a quad on screen in this order: bottom-left, bottom-right, top-right, top-left
// (of the image as it appears before any flip).
using Quad = std::array<glm::vec2, 4>;

Quad QuadFromRect(const Rect& r);
// The corners of a local rectangle (z = 0) put through a local->screen matrix.
Quad QuadFromMatrix(const glm::mat4& localToScreen, const Rect& local);

// Draw order: layer first, then order inside the layer, then the order of adding.
struct SortKey {
    int layer = 0;
    int order = 0;
};

struct TexturedQuad {
    TextureId texture = kNoTexture;
    // Source rectangle in texture pixels, (x, y) = top-left; w or h <= 0 means the whole texture.
    Rect source;
    Quad corners{};
    Color color = kWhite;  // multiplies the texture
    bool flipX = false;
    bool flipY = false;
};

struct FilledImage {
    TextureId texture = kNoTexture;
    Rect source;
    Quad corners{};
    Color color = kWhite;
    FillSpec fill;
};

enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    FontId font = kDefaultFont;
    int size = 14;                // pixels
    Color color = kWhite;         // runs without a colour tag use this
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;             // wrap at the rect width on spaces
    bool bestFit = false;         // choose the largest size in [minSize, maxSize] that fits
    int minSize = 10;
    int maxSize = 40;
    bool richText = true;         // parse <color>, <b>, <i>, <size> tags
    float lineSpacing = 1.0f;
};

struct TextRun {
    std::string text;  // raw text as the Text component holds it (tags included)
    Rect rect;         // the box the text is laid out in
    TextStyle style;
};

struct SolidRect {
    Rect rect;
    Color color = kWhite;
};

struct MeshVertex {
    glm::vec2 position{0.0f};
    Color color = kWhite;
    glm::vec2 uv{0.0f};  // 0..1 over the texture, v = 0 at the top row
};

struct Mesh {
    TextureId texture = kNoTexture;
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // triangles; empty means vertices are taken three at a time
};

using DrawPayload = std::variant<TexturedQuad, FilledImage, TextRun, SolidRect, Mesh>;

struct DrawCommand {
    SortKey key;
    std::optional<Rect> clip;  // only pixels inside are drawn (masks, scroll views)
    DrawPayload payload;
};

class DrawList {
public:
    void Clear() { commands_.clear(); }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }

    DrawCommand& Add(DrawPayload payload, SortKey key = {}, std::optional<Rect> clip = std::nullopt);

    // Convenience for the common case: a sprite drawn at its pivot.
    //   position: screen pixel of the sprite's pivot; scale: screen pixels per sprite pixel
    //   (1 = native size).
    DrawCommand& AddSprite(const Sprite& sprite, glm::vec2 position, float scale, Color color,
                           SortKey key = {}, bool flipX = false, bool flipY = false);

    // Stable sort by (layer, order); ties keep their adding order.
    void Sort();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& commands() { return commands_; }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace nf::render
