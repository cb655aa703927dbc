#pragma once
// What the player sees of the tile-hopping window: one box mesh per live platform and one
// back plate under it, the road, and the ball as a sphere, all in the frame's depth layer.
// Objects are made on first need under one root and reused (hidden when not needed).
#include <vector>

#include "engine/core/object.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "modes/pad_leaps/pad_leaps_game_manager.hpp"

namespace nf::padleaps {

class PadLeapsView {
public:
    static constexpr glm::vec3 kPlatformSize{2.0f, 0.3f, 2.0f};
    static constexpr glm::vec3 kBackPlateSize{9.0f, 0.05f, 2.0f};
    static constexpr glm::vec3 kRoadSize{11.0f, 0.1f, 400.0f};
    static constexpr float kRoadAhead = 150.0f;

    explicit PadLeapsView(SceneObject* root);
    // The materials the theme fades.
    std::shared_ptr<Material> platformMaterial, roadMaterial, backMaterial;
    void Sync(const PadLeapsGameManager& m);

private:
    MeshRenderer* MakeMesh(const char* name, MeshKind kind, glm::vec3 size, const std::shared_ptr<Material>& mat);
    SceneObject* root_;
    std::vector<Handle<SceneObject>> platforms_, plates_;
    Handle<SceneObject> ball_, road_;
};

}  // namespace nf::padleaps
