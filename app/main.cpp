// notefall: the game's executable.
#include <string>
#include <vector>

#include "shell/game_app.hpp"

int main(int argc, char** argv) { return nf::game::Main(std::vector<std::string>(argv, argv + argc)); }
