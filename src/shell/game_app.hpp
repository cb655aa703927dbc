#pragma once
// The game as the player gets it. The executable's main() is Main(); the window tests open
// the same app through OpenPlayerApp, so the path from SDL events through the desktop's
// keys-as-touches to the round is the player's own.
//
//   nf::game::PlayerAppOptions o;   // o.app.window: size, renderer, hidden; o.scene
//   std::string error;
//   auto app = nf::game::OpenPlayerApp(o, &error);   // null + a message: no window, or no scene
//   app->Run({});
//
// Registration of every game component type is explicit (so no type is lost when the linker
// drops an unreferenced file of a static library).
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/sdl_app.hpp"
#include "platform/setup.hpp"
#include "shell/command_line.hpp"

namespace nf::game {

// Registers every component type and scene builder of the game. Safe to call again.
void RegisterAll();

// A game option the executable does not know itself (for example "--song ID" or
// "--file PATH"). Returns how many arguments it used from args[at] (0: not a game option,
// -1: a game option with a bad value, already logged).
int HandleOption(const std::vector<std::string>& args, size_t at);

// One line per game option, for --help.
std::string OptionsHelp();

// Builds the first scene of a run. A scene that cannot be built (unknown, unreadable,
// malformed) is logged and recorded as the run's failure (RunStatus); false then, with the
// reason in *why.
bool LoadFirstScene(const std::string& name, std::string* why = nullptr);

struct PlayerAppOptions {
    SdlAppOptions app;
    std::string scene = CommandLine::kDefaultScene;
    platform::SetupOptions setup = platform::PlayerBuildOptions();
};

// The window, the platform services, the window's callbacks (dropped files, focus and
// closing through the app-state notifier, lane keys as touches) and the first scene. Null with
// *error set when the window cannot open (exit code 3) or the scene cannot be built (exit code 1).
std::unique_ptr<SdlApp> OpenPlayerApp(const PlayerAppOptions& options, std::string* error, int* exitCode = nullptr);

// The run's exit code after it ended with `code`: a recorded failure (RunStatus) makes it
// non-zero and its reason is printed as the run's last line.
int FinishRun(int code);

// Runs the line headless or in a window (the line has been applied).
int RunHeadless(const CommandLine& line);
int RunWindowed(const CommandLine& line);

// The whole executable: args[0] is the program.
int Main(const std::vector<std::string>& args);

}  // namespace nf::game
