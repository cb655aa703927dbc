#pragma once
// The game's entry points for the executable: registration of every game component type
// (explicit, so no type is lost when the linker drops an unreferenced file of a static
// library) and the game's own command-line options.
#include <string>
#include <vector>

namespace nf::game {

// Registers every component type and scene builder of the game. Safe to call again.
void RegisterAll();

// A game option the executable does not know itself (for example "--song ID" or
// "--file PATH"). Returns how many arguments it used from args[at] (0: not a game option,
// -1: a game option with a bad value, already logged).
int HandleOption(const std::vector<std::string>& args, size_t at);

// One line per game option, for --help.
std::string OptionsHelp();

}  // namespace nf::game
