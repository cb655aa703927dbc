// notefall: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/store/files.hpp"
#include "platform/app_state.hpp"
#include "platform/file_picker.hpp"
#include "platform/key_touches.hpp"
#include "platform/placeholder_advert.hpp"
#include "platform/setup.hpp"
#include "shell/game_app.hpp"

namespace {

// The scene the windowed game opens when none is named.
constexpr const char* kDefaultScene = "Showcase";

void printHelp() {
    std::printf(
        "notefall %s - a four-lane rhythm game\n"
        "\n"
        "Usage: notefall [options]\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n"
        "  --scene NAME        scene to build from content/Scenes/NAME.json (default %s)\n"
        "  --frames N          frames to run, then exit (windowed default: until closed;\n"
        "                      headless default 600)\n"
        "  --dt S              seconds per frame (windowed default: the real frame time;\n"
        "                      headless default 1/60)\n"
        "  --screenshot FILE   windowed: write a PNG of the last frame (needs --frames N)\n"
        "  --software          windowed: SDL's software renderer (Xvfb, no GPU)\n"
        "  --fullscreen        windowed: start fullscreen (F11 toggles)\n"
        "  --no-audio          windowed: do not open an audio device\n"
        "  --headless          run without a window: build the --scene (required), step it,\n"
        "                      print its log\n"
        "  --seed N            seed of the random source (default 1)\n"
        "  --content DIR       content folder (default: the built-in one)\n"
        "  --data DIR          persistent data folder\n"
        "%s",
        NF_VERSION, kDefaultScene, nf::game::OptionsHelp().c_str());
}

bool parseInt(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return end && *end == '\0' && end != s;
}

bool parseFloat(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s;
}

int runHeadless(long long frames, const std::string& scene, float dt, unsigned long long seed) {
    // The game area of the window, so headless and windowed runs see the same screen.
    // The command line (parsed before) set up the play context: keep it.
    nf::HeadlessHarness h(seed, 540, 960, nf::HeadlessHarness::StartState::Kept);
    nf::platform::Install();
    if (!h.LoadScene(scene)) return 1;
    h.Step(static_cast<int>(frames), dt);
    h.engine().Quit();
    return 0;
}

struct WindowedRun {
    std::string scene;
    long long frames = 0;
    float dt = 0.0f;
    unsigned long long seed = 1;
    std::string screenshot;
    bool software = false;
    bool fullscreen = false;
    bool audio = true;
};

int runWindowed(const WindowedRun& run) {
    nf::SdlAppOptions o;
    o.seed = run.seed;
    o.audio = run.audio;
    o.window.softwareRenderer = run.software;
    o.window.fullscreen = run.fullscreen;
    if (!run.screenshot.empty() || run.dt > 0.0f) {
        // A reproducible run: every frame steps the same dt, as fast as the machine goes.
        o.window.vsync = false;
        o.window.targetFrameRate = 0;
    }
    std::string error;
    auto app = nf::SdlApp::Create(o, &error);
    if (!app) {
        std::fprintf(stderr, "notefall: %s\n", error.c_str());
        return 3;
    }
    nf::platform::Install(nf::platform::PlayerBuildOptions());
    app->onDroppedFile = [](const std::string& path) { nf::platform::FilePicker::Main().SetPendingPath(path); };
    // Window focus, minimising and closing reach the game through the app-state notifier.
    app->onPauseChanged = [](bool paused) {
        if (paused) nf::platform::AppStateNotifier::Main().NotifyPause();
        else nf::platform::AppStateNotifier::Main().NotifyResume();
    };
    app->onQuit = [] { nf::platform::AppStateNotifier::Main().NotifyQuit(); };
    // Keys bound to screen points act as extra touches (the play scene binds its lanes).
    app->onInput = [](nf::InputSnapshot& input) { nf::platform::KeyTouches::Shared().Apply(input); };
    if (!app->LoadScene(run.scene)) return 1;
    nf::SdlApp::RunOptions r;
    r.frames = static_cast<int>(run.frames);
    r.fixedDt = run.dt;
    r.screenshot = run.screenshot;
    return app->Run(r);
}

}  // namespace

int main(int argc, char** argv) {
    nf::game::RegisterAll();
    nf::ads::RegisterPlaceholderAdvert();
    nf::RegisterGfxComponents();
    nf::InstallSdlImageCodec();
    const std::vector<std::string> args(argv, argv + argc);
    bool headless = false, framesGiven = false, dtGiven = false;
    long long frames = 600, seed = 1;
    float dt = 1.0f / 60.0f;
    std::string scene;
    WindowedRun windowed;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char* opt) -> const char* {
            if (i + 1 >= argc) {
                nf::Debug::LogError(std::string("notefall: ") + opt + " needs a value");
                std::exit(2);
            }
            return argv[++i];
        };
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(a, "--version") == 0) {
            std::printf("notefall %s\n", NF_VERSION);
            return 0;
        }
        if (std::strcmp(a, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(a, "--software") == 0) {
            windowed.software = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            windowed.fullscreen = true;
        } else if (std::strcmp(a, "--no-audio") == 0) {
            windowed.audio = false;
        } else if (std::strcmp(a, "--screenshot") == 0) {
            windowed.screenshot = value(a);
        } else if (std::strcmp(a, "--frames") == 0) {
            framesGiven = true;
            if (!parseInt(value(a), frames) || frames < 0 || frames > 100000000) {
                nf::Debug::LogError("notefall: --frames needs a whole number from 0");
                return 2;
            }
        } else if (std::strcmp(a, "--seed") == 0) {
            if (!parseInt(value(a), seed)) {
                nf::Debug::LogError("notefall: --seed needs a whole number");
                return 2;
            }
        } else if (std::strcmp(a, "--dt") == 0) {
            dtGiven = true;
            if (!parseFloat(value(a), dt) || !(dt >= 0.0f) || dt > 10.0f) {
                nf::Debug::LogError("notefall: --dt needs seconds from 0 to 10");
                return 2;
            }
        } else if (std::strcmp(a, "--scene") == 0) {
            scene = value(a);
        } else if (std::strcmp(a, "--content") == 0) {
            nf::files::SetContentPath(value(a));
        } else if (std::strcmp(a, "--data") == 0) {
            nf::files::SetPersistentDataPath(value(a));
        } else if (int used = nf::game::HandleOption(args, static_cast<size_t>(i)); used != 0) {
            if (used < 0) return 2;
            i += used - 1;
        } else {
            nf::Debug::LogError(std::string("notefall: unknown option ") + a + " (try --help)");
            return 2;
        }
    }
    if (headless) {
        if (scene.empty()) {
            nf::Debug::LogError("notefall: --headless needs --scene NAME");
            return 2;
        }
        return runHeadless(frames, scene, dt, static_cast<unsigned long long>(seed));
    }
    if (!windowed.screenshot.empty() && (!framesGiven || frames <= 0)) {
        nf::Debug::LogError("notefall: --screenshot needs --frames N (the frame to capture)");
        return 2;
    }
    windowed.scene = scene.empty() ? kDefaultScene : scene;
    windowed.frames = framesGiven ? frames : 0;
    windowed.dt = dtGiven ? dt : (windowed.screenshot.empty() ? 0.0f : 1.0f / 60.0f);
    windowed.seed = static_cast<unsigned long long>(seed);
    return runWindowed(windowed);
}
