#include "shell/game_app.hpp"

#include <cstdio>
#include <exception>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_status.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/store/files.hpp"
#include "examples/examples.hpp"
#include "gameplay/gameplay_registration.hpp"
#include "music/song_catalog.hpp"
#include "music/sound_registration.hpp"
#include "foundation/level_controller.hpp"
#include "modes/modes_registration.hpp"
#include "platform/app_state.hpp"
#include "platform/file_picker.hpp"
#include "platform/key_touches.hpp"
#include "platform/placeholder_advert.hpp"
#include "progression/mode_locker.hpp"
#include "progression/play_context.hpp"
#include "shell/command_line.hpp"
#include "shell/shell_registration.hpp"
#include "shell/stage_tools_registration.hpp"

namespace nf::game {

void RegisterAll() {
    // Each game folder registers its own components; the round's registration covers every
    // folder up to the round, and each folder above it adds its own call here.
    nf::gameplay::RegisterRoundAndBelow();
    RegisterModeComponents();
    // The shell's components, and its overlays, popups and toasts behind the lower folders' calls.
    RegisterShellComponents();
    RegisterShellScreenComponents();
    // The engine's example scenes stay reachable with --scene Showcase / Demo.
    examples::RegisterExampleComponents();
    RegisterStageToolComponents();
}

int HandleOption(const std::vector<std::string>& args, size_t at) {
    if (at >= args.size()) return 0;
    if (args[at] == "--song") {
        if (at + 1 >= args.size() || !files::IsSafeFileId(args[at + 1])) {
            Debug::LogError(kSongIdNeeded);
            return -1;
        }
        // The play scene reads its song from the play context, set here before it loads. A
        // packaged song plays with its own record (audio files, vocals, speeds); any other id
        // plays as a song of that id.
        LevelController* lc = &OpenPlayContext();
        const std::string& id = args[at + 1];
        if (std::optional<Song> song = music::FindPackagedSong(id)) {
            lc->listSong = {*song};
        } else {
            Song s;
            s.id = s.fileId = s.songName = id;
            lc->listSong = {s};
        }
        lc->StartGame(lc->gameMode, id, false);
        return 2;
    }
    // "--file PATH": the picker checks the file now and holds the path for the song menu.
    if (int used = platform::FilePicker::Main().HandleFileOption(args, at); used != 0) return used;
    return 0;
}

std::string OptionsHelp() {
    return std::string("  --song ID           play the song ID in the Game scene\n") +
           platform::FilePicker::kFileOptionHelp;
}

namespace {

// Every type and codec the player's build uses.
void RegisterPlayerBuild() {
    RegisterAll();
    ads::RegisterPlaceholderAdvert();
    RegisterGfxComponents();
    InstallSdlImageCodec();
}

// An error line of the scene loader about this scene.
bool NamesScene(const LogEntry& e, const std::string& name) {
    return e.level == LogLevel::Error &&
           (e.text.find("Scenes/" + name + ".json") != std::string::npos ||
            e.text.find("Scene \"" + name + "\"") != std::string::npos);
}

// The window's events reach the game: dropped files go to the file picker, focus and closing
// to the app-state notifier, and the bound keys become touches.
void WireCallbacks(SdlApp& app) {
    app.onDroppedFile = [](const std::string& path) { platform::FilePicker::Main().SetPendingPath(path); };
    app.onPauseChanged = [](bool paused) {
        if (paused) platform::AppStateNotifier::Main().NotifyPause();
        else platform::AppStateNotifier::Main().NotifyResume();
    };
    app.onQuit = [] { platform::AppStateNotifier::Main().NotifyQuit(); };
    app.onInput = [](InputSnapshot& input) { platform::KeyTouches::Shared().Apply(input); };
}

}  // namespace

bool LoadFirstScene(const std::string& name, std::string* why) {
    LogCapture log;
    const bool failedBefore = RunStatus::failed();
    bool loaded = false;
    try {
        loaded = SceneManager::LoadSceneImmediate(name);
    } catch (const std::exception& e) {
        Debug::LogError("Scene \"" + name + "\" cannot be loaded: " + e.what());
    }
    if (!failedBefore && RunStatus::failed()) {   // the loader recorded why
        if (why) *why = RunStatus::reason();
        return false;
    }
    std::string reason;
    for (const LogEntry& e : log.entries())
        if (NamesScene(e, name)) reason = e.text;
    if (loaded && reason.empty()) return true;
    reason = reason.empty() ? "Scene \"" + name + "\" cannot be loaded" : reason;
    RunStatus::Fail(reason);
    if (why) *why = reason;
    return false;
}

std::unique_ptr<SdlApp> OpenPlayerApp(const PlayerAppOptions& options, std::string* error, int* exitCode) {
    auto fail = [&](std::string text, int code) -> std::unique_ptr<SdlApp> {
        if (error) *error = std::move(text);
        if (exitCode) *exitCode = code;
        return nullptr;
    };
    RegisterPlayerBuild();
    std::string why;
    auto app = SdlApp::Create(options.app, &why);
    if (!app) return fail("notefall: " + why, 3);
    platform::Install(options.setup);
    WireCallbacks(*app);
    if (std::string reason; !LoadFirstScene(options.scene, &reason)) return fail("notefall: " + reason, 1);
    if (exitCode) *exitCode = 0;
    return app;
}

int FinishRun(int code) {
    if (!RunStatus::failed()) return code;
    std::fflush(stdout);
    std::fprintf(stderr, "notefall: %s\n", RunStatus::reason().c_str());
    std::fflush(stderr);
    return code != 0 ? code : 1;
}

int RunHeadless(const CommandLine& line) {
    int code = 0;
    {
        // The game area of the window, so headless and windowed runs see the same screen.
        const WindowOptions area;
        HeadlessHarness h(line.seed, area.gameWidth, area.gameHeight);
        std::string error;
        if (!ApplyCommandLine(line, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        platform::Install();
        if (!LoadFirstScene(line.scene)) {
            code = 1;
        } else {
            // A run that failed (a round ended by an error) stops at once.
            for (long long i = 0; i < line.headlessFrames() && !RunStatus::failed(); ++i) h.Step(1, line.headlessDt());
        }
        h.engine().Quit();
    }
    return FinishRun(code);
}

int RunWindowed(const CommandLine& line) {
    PlayerAppOptions o;
    o.app.seed = line.seed;
    o.app.audio = line.audio;
    o.app.window.softwareRenderer = line.software;
    o.app.window.fullscreen = line.fullscreen;
    if (!line.screenshot.empty() || line.dt) {
        // A reproducible run: every frame steps the same dt, as fast as the machine goes.
        o.app.window.vsync = false;
        o.app.window.targetFrameRate = 0;
    }
    o.scene = line.scene.empty() ? CommandLine::kDefaultScene : line.scene;
    std::string error;
    int code = 0;
    std::unique_ptr<SdlApp> app = OpenPlayerApp(o, &error, &code);
    if (!app) {
        if (code == 1) return FinishRun(code);
        std::fprintf(stderr, "%s\n", error.c_str());
        return code;
    }
    SdlApp::RunOptions r;
    r.frames = static_cast<int>(line.frames.value_or(0));
    r.fixedDt = line.dt.value_or(line.screenshot.empty() ? 0.0f : CommandLine::kDefaultDt);
    r.screenshot = line.screenshot;
    code = app->Run(r);
    app.reset();
    platform::Uninstall();
    return FinishRun(code);
}

int Main(const std::vector<std::string>& args) {
    std::string error;
    std::optional<CommandLine> line = ParseCommandLine(args, &error);
    if (!line) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (line->action == CommandLine::Action::Help) {
        std::printf("%s", CommandLineHelp().c_str());
        return 0;
    }
    if (line->action == CommandLine::Action::Version) {
        std::printf("notefall %s\n", NF_VERSION);
        return 0;
    }
    RegisterPlayerBuild();
    if (line->headless) return RunHeadless(*line);
    if (!ApplyCommandLine(*line, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return RunWindowed(*line);
}

}  // namespace nf::game
