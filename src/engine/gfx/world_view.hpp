#pragma once
// The main camera's projection, taken once per frame, with the same conventions as
// Camera::WorldToScreenPoint (screen pixels, origin bottom-left; z = distance in front of
// the camera), plus what world renderers need while they add their draw commands.
#include <cmath>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/layers.hpp"

namespace nf {

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

NLOHMANN_JSON_SERIALIZE_ENUM(SpriteMaskInteraction, {{SpriteMaskInteraction::None, "None"},
                                                     {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
                                                     {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"}})

struct WorldView {
    bool valid = false;
    bool orthographic = true;
    glm::vec3 cameraPosition{0.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float orthographicSize = 5.0f;
    float tanHalfFov = 0.577f;
    float aspect = 1.0f;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    // Invalid (draws nothing) without a camera.
    static WorldView FromCamera(const Camera* camera);
    // Screen x, y and the depth in front of the camera.
    glm::vec3 Project(const glm::vec3& world) const { return ProjectLocal(ToLocal(world)); }
    // The point in the camera's frame (z = depth in front of it).
    glm::vec3 ToLocal(const glm::vec3& world) const { return inverseRotation * (world - cameraPosition); }
    // Screen x, y and depth of a point in the camera's frame.
    glm::vec3 ProjectLocal(const glm::vec3& local) const {
        float halfH = orthographic ? orthographicSize : std::abs(local.z) * tanHalfFov;
        float halfW = halfH * aspect;
        float nx = halfW != 0.0f ? local.x / halfW : 0.0f;
        float ny = halfH != 0.0f ? local.y / halfH : 0.0f;
        return {(nx * 0.5f + 0.5f) * pixelWidth, (ny * 0.5f + 0.5f) * pixelHeight, local.z};
    }
    // Between the near and far planes.
    bool Visible(float depth) const { return depth >= nearClip && depth <= farClip; }
};

// A world-space axis-aligned box.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
    glm::vec3 extents() const { return size * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        glm::vec3 a = min(), b = max();
        return p.x >= a.x && p.y >= a.y && p.z >= a.z && p.x <= b.x && p.y <= b.y && p.z <= b.z;
    }
    static Bounds FromPoints(const glm::vec3* points, int count);
};

// One triangle of a depth-sorted mesh, already on screen.
struct DepthTriangle {
    render::SortKey key;
    float depth = 0.0f;
    render::MeshVertex v[3];
};

struct WorldRenderContext {
    WorldView view;
    // The depth layer: triangles of every depth-sorted renderer of the frame, drawn after
    // the walk far to near across renderers, one mesh per sorting key.
    mutable std::vector<DepthTriangle> depthLayer;
    // Screen rectangles of the active sprite masks, in scene order.
    std::vector<render::Rect> masks;

    // The draw-list key of a world renderer.
    static render::SortKey Key(int sortingLayer, int sortingOrder);
    // Adds a command, clipped for the renderer's mask interaction: inside = one copy per
    // mask, clipped to it (nothing without a mask); outside = clipped to the screen around
    // the first mask (up to four pieces; unclipped without a mask).
    void Emit(render::DrawList& list, const render::DrawPayload& payload, render::SortKey key,
              SpriteMaskInteraction interaction) const;
    // Adds the depth layer's triangles to the list, far to near within each sorting key.
    void FlushDepthLayer(render::DrawList& list) const;
};

// Anything the world contributor draws. Components implement it next to their component base.
class IWorldRenderable {
public:
    virtual ~IWorldRenderable() = default;
    virtual void Contribute(const WorldRenderContext& ctx, render::DrawList& list) = 0;
};

}  // namespace nf
