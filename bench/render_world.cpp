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
#include "render_bench_scene.hpp"

namespace {

// turned: every sprite at its own angle (the triangle path); else upright (the blit path).
void BuildScene(bool turned) {
    nf::bench::AddBenchCamera();
    const int groups = std::getenv("NF_BENCH_GROUPS") ? std::atoi(std::getenv("NF_BENCH_GROUPS")) : 20;
    nf::bench::AddSpriteGroups(groups, turned);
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
    auto app = nf::bench::OpenBenchApp(state);
    if (!app) return;
    BuildScene(state.range(0) != 0);
    nf::bench::MeasureSdlFrames(state, *app);
}
BENCHMARK(BM_SdlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
