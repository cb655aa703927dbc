#include "shell/game_app.hpp"

#include "engine/gfx/world_render.hpp"

namespace nf::game {

void RegisterAll() {
    // Each game module adds its own registration call here.
    RegisterGfxComponents();
}

int HandleOption(const std::vector<std::string>& /*args*/, size_t /*at*/) { return 0; }

std::string OptionsHelp() { return {}; }

}  // namespace nf::game
