// The world renderer under load: 2,000 sprites and 100 text labels.
//   BM_WorldDrawListBuild: our own CPU time per frame for the scene walk and the draw-list
//     build (RenderSystem::Build), headless: no SDL at all.
// Argument 0: upright sprites; 1: every sprite turned. NF_BENCH_GROUPS (groups of 100
// sprites, default 20) and NF_BENCH_LABELS (default 100) split the cost for profiling.
//   BM_SdlFrame: a whole windowed frame (engine step, build, SDL software drawing, present);
//     frames per second = 1 / time. Under xvfb-run it draws to an X window; without a
//     display it uses SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/render/render_system.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"

namespace {

// Moves every sprite a little each frame, so the walk sees changing transforms.
class Drift : public nf::MonoBehaviour {
protected:
    void Update() override {
        for (int i = 0; i < transform()->childCount(); ++i) {
            nf::Transform* t = transform()->GetChild(i);
            glm::vec3 p = t->localPosition();
            p.x += 0.1f * nf::Time::deltaTime;
            if (p.x > 2.6f) p.x -= 5.2f;
            t->SetLocalPosition(p);
        }
    }
};

// turned: every sprite at its own angle (the triangle path); else upright (the blit path).
void BuildScene(bool turned) {
    nf::SceneObject* cam = nf::SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<nf::Camera>()->orthographicSize = 4.8f;
    auto square = nf::Resources::Load<nf::Sprite>("Showcase/Square");
    auto circle = nf::Resources::Load<nf::Sprite>("Showcase/Circle");
    const int groups = std::getenv("NF_BENCH_GROUPS") ? std::atoi(std::getenv("NF_BENCH_GROUPS")) : 20;
    for (int g = 0; g < groups; ++g) {
        nf::SceneObject* group = nf::SceneObject::Create("Group" + std::to_string(g));
        group->AddComponent<Drift>();
        for (int k = 0; k < 100; ++k) {
            nf::SceneObject* o = nf::SceneObject::Create("S", group);
            int i = g * 100 + k;
            o->transform()->SetLocalPosition({-2.6f + 0.052f * float(k), -4.6f + 0.46f * float(g), 0});
            o->transform()->SetLocalScale({0.3f, 0.3f, 1});
            if (turned) o->transform()->SetLocalEulerAngles({0, 0, float(1 + i % 89)});
            auto* sr = o->AddComponent<nf::SpriteRenderer>();
            sr->sprite.Set(i % 2 ? square : circle);
            sr->color = nf::Color(float(i % 7) / 7.0f, float(i % 5) / 5.0f, 1.0f - float(i % 3) / 3.0f, 0.9f);
            sr->sortingOrder = i % 10;
        }
    }
    const int labels = std::getenv("NF_BENCH_LABELS") ? std::atoi(std::getenv("NF_BENCH_LABELS")) : 100;
    for (int i = 0; i < labels; ++i) {
        nf::SceneObject* o = nf::SceneObject::Create("Label" + std::to_string(i));
        o->transform()->SetLocalPosition({-2.0f + 1.0f * float(i % 5), -4.5f + 0.45f * float(i / 5), 0});
        auto* t = o->AddComponent<nf::WorldText>();
        t->text = "label <color=#FFD23F>" + std::to_string(i) + "</color>";
        t->fontSize = 16;
        t->boxSize = {100, 24};
        t->sortingOrder = 20;
    }
}

void BM_WorldDrawListBuild(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::InstallSdlImageCodec();
    nf::HeadlessHarness h(1, 540, 960);
    nf::RegisterGfxComponents();
    BuildScene(state.range(0) != 0);
    h.Step(2);
    nf::render::DrawList list;
    for (auto _ : state) {
        nf::render::RenderSystem::Build(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.size());
    state.counters["renderers"] = nf::LastWorldRendererCount();
}
BENCHMARK(BM_WorldDrawListBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SdlFrame(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    nf::SdlAppOptions o;
    o.window.vsync = false;
    o.window.targetFrameRate = 0;
    o.window.softwareRenderer = true;
    o.audio = false;
    std::string error;
    auto app = nf::SdlApp::Create(o, &error);
    if (!app) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    BuildScene(state.range(0) != 0);
    app->Frame(1.0f / 60);
    double build = 0;
    for (auto _ : state) {
        app->Frame(1.0f / 60);
        build += app->lastBuildSeconds();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["build_ms"] = build * 1000.0 / static_cast<double>(state.iterations());
    state.counters["commands"] = static_cast<double>(app->lastDrawList().size());
}
BENCHMARK(BM_SdlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
