// The tile-hopping mode under load.
//   BM_PadLeapsRound: a 3-minute level (a player note every 0.3 s, opponent notes between,
//     holds every so often) played headless at 60 frames per second by a steering bot;
//     "x_realtime" is how many seconds of song are played per second of wall time.
//   BM_PadLeapsPlatformDrawList: our own CPU time per frame for the draw-list build of 200
//     platforms, their back plates, the road and the ball in a perspective view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/harness.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/render/render_system.hpp"
#include "modes/pad_leaps/pad_leaps_game_manager.hpp"

namespace {

// Measures the tile-hopping mode in two ways: whole rounds of game logic without drawing, and the
// draw-list build for a still scene of its platforms. The round writes a level as JSON text, loads
// it, and steps the manager with a simulated clock and pointer until it reports the end of the
// song. The draw-list benchmark shares nothing with the round: it builds its own scene with Box,
// steps it twice and then times the build alone.
constexpr float kSongSeconds = 180.0f;

// Each pass writes two rows: a note with f1 true at t, and one with f1 false 0.15 s later on the
// next id, wrapping at 4. The e1 value is the number of passes.
std::string LongLevel() {
    std::string rows;
    int i = 0;
    for (float t = 1.0f; t < kSongSeconds - 1.0f; t += 0.3f, ++i) {
        const float hold = i % 25 == 0 ? 1.0f : 0.0f;
        if (!rows.empty()) rows += ",";
        rows += "[{\"h1\":" + std::to_string(i % 4) + ",\"b1\":" + std::to_string(t) + ",\"f1\":true,\"n1\":" +
                std::to_string(hold) + "}],[{\"h1\":" + std::to_string((i + 1) % 4) + ",\"b1\":" +
                std::to_string(t + 0.15f) + ",\"f1\":false}]";
        // A hold lasts 1 s, so the next pass is moved back by as much: after the hold at 1.0 it
        // starts at 2.3 instead of 1.3.
        if (hold > 0.0f) t += 1.0f;
    }
    return "{\"e1\":" + std::to_string(i) + ",\"g1\":[{\"o1\":[" + rows + "]}]}";
}

void BM_PadLeapsRound(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    const std::string text = LongLevel();
    double songSeconds = 0.0, wallSeconds = 0.0;
    int landings = 0;
    for (auto _ : state) {
        // Declared before the manager, whose clock callback holds a reference to it.
        float now = 0.0f;
        nf::padleaps::PadLeapsGameManager::Setup setup;
        setup.musicTime = [&now] { return now; };
        setup.songLength = kSongSeconds;
        // Seeded afresh for each round, so every iteration draws the same sequence.
        unsigned seed = 7;
        setup.random = [&seed](int lo, int hi) {
            seed = seed * 1103515245u + 12345u;
            // The result lies in lo to hi - 1, and an empty range gives lo, which avoids a
            // division by zero. The upper bits are used because the low bits of such a generator
            // repeat quickly. The first draw from seed 7 for (0, 5) is 52332 % 5 = 2.
            return hi <= lo ? lo : lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo));
        };
        const auto start = std::chrono::steady_clock::now();
        nf::padleaps::PadLeapsGameManager m(nf::padleaps::PadLeapsLevelLoader::FromText("bench", text), setup);
        m.player.ChangeSpeed(0.0f, 1.0f, 1.0f);
        m.InitGame();
        m.StartGame(2.7f);
        const float dt = 1.0f / 60;
        bool pressed = false;
        while (!m.songEnded) {
            // The clock moves before the step, so the manager sees the time of the frame it is
            // playing.
            now += dt;
            nf::padleaps::PointerSample p;
            // The press begins in the first frame only; later samples carry on the same touch.
            p.began = !pressed;
            pressed = true;
            // The bot aims at the platform the player is heading for, or at x = 0 when there is
            // none.
            const float x = m.player.toPlatform ? m.player.toPlatform->x : 0.0f;
            p.groundHit = glm::vec3(x / m.player.sensitivity, 0.0f, 0.0f);
            m.FrameStep(dt, p);
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        songSeconds += now;
        // The count of the latest round, not a sum over iterations.
        landings = m.player.landings;
        benchmark::DoNotOptimize(m.score);
    }
    state.counters["x_realtime"] = wallSeconds > 0.0 ? songSeconds / wallSeconds : 0.0;
    state.counters["landings"] = landings;
}
BENCHMARK(BM_PadLeapsRound)->Unit(benchmark::kMillisecond);

nf::SceneObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, const char* colour, bool sphere = false) {
    nf::SceneObject* o = nf::SceneObject::Create(name);
    o->transform()->SetLocalPosition(pos);
    auto* mr = o->AddComponent<nf::MeshRenderer>();
    mr->mesh = sphere ? nf::MeshKind::Sphere : nf::MeshKind::Box;
    mr->size = size;
    mr->depthSorted = true;
    nf::Color c;
    nf::Color::TryParseHex(colour, c);
    mr->colors["_Color"] = c;
    return o;
}

void BM_PadLeapsPlatformDrawList(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::HeadlessHarness h(1, 540, 960);
    nf::RegisterGfxComponents();
    nf::SceneObject* cam = nf::SceneObject::Create("Cam");
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 6, -8});
    cam->transform()->SetLocalEulerAngles({25, 0, 0});
    auto* camera = cam->AddComponent<nf::Camera>();
    camera->orthographic = false;
    // Must reach past the last platform, which stands at z = 3 + 7.5 * 199 = 1495.5.
    camera->farClipPlane = 2000.0f;
    nf::SceneObject* road = nf::SceneObject::Create("Road");
    road->transform()->SetLocalPosition({0, -0.3f, 1000});
    auto* rm = road->AddComponent<nf::MeshRenderer>();
    rm->mesh = nf::MeshKind::Box;
    rm->size = {10.0f, 0.1f, 2000.0f};
    const float lanes[5] = {-4, -2, 0, 2, 4};
    for (int i = 0; i < 200; ++i) {
        const float z = 3.0f + 7.5f * static_cast<float>(i);
        // Stepping by 3 through the five lanes gives x = -4, 2, -2, 4, 0 and then repeats, so
        // neighbours never share a lane.
        Box("Platform" + std::to_string(i), {lanes[(i * 3) % 5], 0, z}, {2.0f, 0.3f, 2.0f}, "#5D23DE");
        Box("Back" + std::to_string(i), {0, -0.2f, z}, {9.0f, 0.05f, 2.0f}, "#216F6A");
    }
    Box("Ball", {0, 1.5f, 3}, {1, 1, 1}, "#FFFFFF", true);
    h.Step(2);
    nf::render::DrawList list;
    // No engine step in here: the scene stands still and the same list is reused for each build.
    for (auto _ : state) {
        nf::render::RenderSystem::Build(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.size());
    state.counters["renderers"] = nf::LastWorldRendererCount();
}
BENCHMARK(BM_PadLeapsPlatformDrawList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
