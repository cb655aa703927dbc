#include "shell/game_app.hpp"

namespace nf::game {

void RegisterAll() {
    // Each game module adds its own registration call here.
}

int HandleOption(const std::vector<std::string>& /*args*/, size_t /*at*/) { return 0; }

std::string OptionsHelp() { return {}; }

}  // namespace nf::game
