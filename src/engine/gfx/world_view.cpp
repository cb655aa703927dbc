/*
 * Copies the camera into plain numbers for projection, then helps renderers turn their payloads
 * into draw-list commands. Emit adds a command at once, cut to the mask rectangles, while
 * depth-sorted triangles wait in the context until FlushDepthLayer orders them and joins them into
 * meshes.
 */
#include "engine/gfx/world_view.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace nf {

WorldView WorldView::FromCamera(const Camera* camera) {
    WorldView v;
    if (!camera || !camera->transform()) return v;
    Transform* t = camera->transform();
    v.valid = true;
    v.orthographic = camera->orthographic;
    v.cameraPosition = t->position();
    glm::quat r = t->rotation();
    // For a unit quaternion the conjugate is the inverse, which ToLocal needs to undo the camera's
    // rotation.
    v.inverseRotation = glm::conjugate(r);
    v.forward = r * glm::vec3(0, 0, 1);
    v.orthographicSize = camera->orthographicSize;
    v.tanHalfFov = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    v.aspect = camera->aspect();
    v.pixelWidth = camera->pixelWidth();
    v.pixelHeight = camera->pixelHeight();
    v.nearClip = camera->orthographic ? -camera->farClipPlane : camera->nearClipPlane;
    v.farClip = camera->farClipPlane;
    // An orthographic view also accepts points behind the camera: near 0.3 with far 1000 gives
    // -1000, and near -5 gives -1005.
    if (camera->orthographic) v.nearClip = std::min(camera->nearClipPlane, 0.0f) - camera->farClipPlane;
    return v;
}

Bounds Bounds::FromPoints(const glm::vec3* p, int n) {
    // No points give a zero-sized box at the origin.
    if (n <= 0) return {};
    glm::vec3 lo = p[0], hi = p[0];
    for (int i = 1; i < n; ++i) {
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

render::SortKey WorldRenderContext::Key(int sortingLayer, int sortingOrder) {
    // Only the layer is clamped, which keeps world commands inside the world's layer range; the
    // order passes unchanged.
    return {std::clamp(sortingLayer, render::kWorldLayerMin, render::kWorldLayerMax), sortingOrder};
}

void WorldRenderContext::Emit(render::DrawList& list, const render::DrawPayload& payload, render::SortKey key,
                              SpriteMaskInteraction interaction) const {
    switch (interaction) {
        case SpriteMaskInteraction::None:
            list.Add(payload, key);
            return;
        case SpriteMaskInteraction::VisibleInsideMask:
            for (const render::Rect& m : masks) list.Add(payload, key, m);
            return;
        case SpriteMaskInteraction::VisibleOutsideMask: {
            if (masks.empty()) {
                list.Add(payload, key);
                return;
            }
            const render::Rect& m = masks.front();
            const float W = view.pixelWidth, H = view.pixelHeight;
            // Left and right take the full height, below and above only the mask's width, so no
            // two pieces overlap. On an 800x600 screen, mask {100, 50, 200, 100} leaves {0, 0,
            // 100, 600}, {300, 0, 500, 600}, {100, 0, 200, 50} and {100, 150, 200, 450}.
            const render::Rect pieces[4] = {
                {0, 0, m.x, H},
                {m.x + m.w, 0, W - (m.x + m.w), H},
                {m.x, 0, m.w, m.y},
                {m.x, m.y + m.h, m.w, H - (m.y + m.h)},
            };
            // A mask that reaches or passes a screen edge gives a piece of zero or negative size
            // there, which is dropped.
            for (const render::Rect& r : pieces)
                if (r.w > 0 && r.h > 0) list.Add(payload, key, r);
            return;
        }
    }
}

}  // namespace nf

namespace nf {

void WorldRenderContext::FlushDepthLayer(render::DrawList& list) const {
    if (depthLayer.empty()) return;
    // Layer and order come first so that equal keys lie side by side for the loop below. Equal
    // depths keep the order they were added in.
    std::stable_sort(depthLayer.begin(), depthLayer.end(), [](const DepthTriangle& a, const DepthTriangle& b) {
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        return a.depth > b.depth;
    });
    size_t i = 0;
    while (i < depthLayer.size()) {
        render::Mesh m;
        const render::SortKey key = depthLayer[i].key;
        // Takes at least the triangle the key came from, so the outer loop always advances. Orders
        // 0, 0, 1 in one layer give a mesh of 6 vertices and one of 3.
        for (; i < depthLayer.size() && depthLayer[i].key.layer == key.layer && depthLayer[i].key.order == key.order;
             ++i)
            for (const auto& v : depthLayer[i].v) m.vertices.push_back(v);
        list.Add(std::move(m), key);
    }
    depthLayer.clear();
}

}  // namespace nf
