#pragma once
// Builds one frame's draw list from the scene. Each kind of drawable (world sprites and
// meshes, particles, UI canvases, ...) registers a contributor that appends its commands;
// contributors run in ascending order (then registration order), and the draw list sorts
// the commands by sorting layer and order afterwards. The backend (SDL2 renderer or the
// headless one) then draws the list.
#include <functional>

#include "engine/render/draw_list.hpp"

namespace nf::render {

class RenderSystem {
public:
    using Contributor = std::function<void(DrawList&)>;

    // Suggested orders: world renderers 0, UI canvases 100, overlays (adverts, debug) 200.
    static int AddContributor(int order, Contributor contributor);
    static void RemoveContributor(int id);
    // Clears `out`, then lets every contributor append to it.
    static void Build(DrawList& out);
};

}  // namespace nf::render
