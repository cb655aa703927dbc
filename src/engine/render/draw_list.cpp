/*
 * Builds screen-space quads and collects draw commands, which keep their adding order until Sort
 * is called.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>

#include <glm/vec4.hpp>

namespace nf::render {

Quad QuadFromRect(const Rect& r) {
    return {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.w, r.y}, glm::vec2{r.x + r.w, r.y + r.h},
            glm::vec2{r.x, r.y + r.h}};
}

Quad QuadFromMatrix(const glm::mat4& m, const Rect& local) {
    Quad q = QuadFromRect(local);
    for (glm::vec2& p : q) {
        // The resulting w is dropped without a divide, so the matrix must be affine.
        glm::vec4 s = m * glm::vec4(p.x, p.y, 0.0f, 1.0f);
        p = {s.x, s.y};
    }
    return q;
}

DrawCommand& DrawList::Add(DrawPayload payload, SortKey key, std::optional<Rect> clip) {
    // The returned reference lasts only until the next Add, which may reallocate the vector.
    commands_.push_back(DrawCommand{key, clip, std::move(payload)});
    return commands_.back();
}

DrawCommand& DrawList::AddSprite(const Sprite& sprite, glm::vec2 position, float scale, Color color,
                                 SortKey key, bool flipX, bool flipY) {
    float w = sprite.rect.w * scale;
    float h = sprite.rect.h * scale;
    // The pivot is a fraction of the size from the bottom-left: a 100x50 sprite at scale 2 with
    // pivot (0.5, 0), placed at (300, 400), gives the rect (200, 400, 200, 100).
    Rect r{position.x - sprite.pivot.x * w, position.y - sprite.pivot.y * h, w, h};
    TexturedQuad q;
    q.texture = sprite.texture;
    q.source = sprite.rect;
    q.corners = QuadFromRect(r);
    q.color = color;
    q.flipX = flipX;
    q.flipY = flipY;
    return Add(q, key);
}

void DrawList::Sort() {
    std::stable_sort(commands_.begin(), commands_.end(), [](const DrawCommand& a, const DrawCommand& b) {
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        return a.key.order < b.key.order;
    });
}

}  // namespace nf::render
