#pragma once
// The executable's command line. It is read whole before anything is loaded: ParseCommandLine
// only checks the text of the options (in any order, the last of a repeated option wins), and
// ApplyCommandLine then sets the content and data folders and only after that resolves the
// options that read them (--song against the given content and data, --file), so the order
// of the options never changes the round.
//
//   std::string error;
//   std::optional<CommandLine> line = ParseCommandLine(args, &error);   // args[0] is the program
//   if (!line || !ApplyCommandLine(*line, &error)) { print error; exit 2; }
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nf::game {

struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    bool headless = false;
    std::string scene;                 // empty: the windowed default scene
    std::optional<long long> frames;   // none: headless default, or until the window closes
    std::optional<float> dt;           // none: headless 1/60, windowed the real frame time
    unsigned long long seed = 1;
    std::string screenshot;
    bool software = false;
    bool fullscreen = false;
    bool audio = true;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> data;
    std::optional<std::string> song;
    std::optional<std::string> file;

    // What the run uses when the option was not given.
    static constexpr long long kHeadlessFrames = 600;
    static constexpr float kDefaultDt = 1.0f / 60.0f;
    static constexpr const char* kDefaultScene = "Home";
    // Bounds of the numeric options.
    static constexpr long long kMaxFrames = 100000000;
    static constexpr float kMaxDt = 10.0f;

    long long headlessFrames() const { return frames.value_or(kHeadlessFrames); }
    float headlessDt() const { return dt.value_or(kDefaultDt); }
};

// The one line for a --song without a plain song id.
inline constexpr const char* kSongIdNeeded = "notefall: --song needs a song id (letters, digits, '-', '_', '.')";

// Checks every option without loading or changing anything. On a bad command line returns
// nullopt and sets *error to one line for the player ("notefall: ...").
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);

// Sets the content and data folders, then resolves --song and --file against them. False with
// *error set when a folder is missing or not a folder, or the song is nowhere to be found.
bool ApplyCommandLine(const CommandLine& line, std::string* error);

// The --help text.
std::string CommandLineHelp();

}  // namespace nf::game
