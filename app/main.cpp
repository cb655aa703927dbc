// notefall: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "shell/game_app.hpp"

namespace {

void printHelp() {
    std::printf(
        "notefall %s - a four-lane rhythm game\n"
        "\n"
        "Usage: notefall [options]\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n"
        "  --headless          run without a window: build a scene, step it, print its log\n"
        "    --frames N        frames to step (default 600)\n"
        "    --scene NAME      scene to build from content/Scenes/NAME.json (required)\n"
        "    --dt S            seconds per frame (default 1/60)\n"
        "    --seed N          seed of the random source (default 1)\n"
        "    --content DIR     content folder (default: the built-in one)\n"
        "    --data DIR        persistent data folder\n"
        "%s",
        NF_VERSION, nf::game::OptionsHelp().c_str());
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
    nf::HeadlessHarness h(seed);
    if (!h.LoadScene(scene)) return 1;
    h.Step(static_cast<int>(frames), dt);
    h.engine().Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    nf::game::RegisterAll();
    const std::vector<std::string> args(argv, argv + argc);
    bool headless = false;
    long long frames = 600, seed = 1;
    float dt = 1.0f / 60.0f;
    std::string scene;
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
        } else if (std::strcmp(a, "--frames") == 0) {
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
    nf::Debug::LogError("notefall: the windowed game is not built yet (try --headless or --help)");
    return 2;
}
