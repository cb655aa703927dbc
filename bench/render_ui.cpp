// The benchmark scene: 2,000 world sprites and 100 UI Text labels on a scaled canvas.
//   BM_UiSceneOwnCpu: our own CPU time per frame, headless: a whole engine step (scripts,
//     layout, event system, world walk) plus the draw-list build (RenderSystem::Build).
//   BM_UiSceneSdlFrame: a whole windowed frame with SDL's software renderer (engine step,
//     build, drawing, present); fps = frames per second of wall time; build_ms = the draw-list
//     build inside it. Under xvfb-run it draws to an X window; else the dummy video driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/render/render_system.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/ui/ui.hpp"
#include "render_bench_scene.hpp"

namespace {

// Rewrites a label now and then, as a game would (the sprites drift: nf::bench::Drift).
class Counter : public nf::MonoBehaviour {
protected:
    void Update() override {
        if (auto* t = GetComponent<nf::Text>()) t->text = "score <color=#FFD23F>" + std::to_string(nf::Time::frameCount) + "</color>";
    }
};

void BuildScene() {
    nf::bench::AddBenchCamera();
    nf::bench::AddSpriteGroups(20, false);
    nf::SceneObject* canvas = nf::SceneObject::CreateUI("Canvas");
    canvas->AddComponent<nf::Canvas>();
    auto* scaler = canvas->AddComponent<nf::CanvasScaler>();
    scaler->uiScaleMode = nf::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    for (int i = 0; i < 100; ++i) {
        nf::SceneObject* o = nf::SceneObject::CreateUI("Label" + std::to_string(i), canvas);
        auto* rt = o->rectTransform();
        rt->anchoredPosition = {-400.0f + 200.0f * float(i % 5), -900.0f + 90.0f * float(i / 5)};
        rt->sizeDelta = {190, 60};
        auto* t = o->AddComponent<nf::Text>();
        t->text = "label <color=#FFD23F>" + std::to_string(i) + "</color>";
        t->fontSize = 32;
        t->alignment = nf::TextAnchor::MiddleCenter;
        if (i % 10 == 0) o->AddComponent<Counter>();
    }
}

void BM_UiSceneOwnCpu(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::InstallSdlImageCodec();
    nf::HeadlessHarness h(1, 540, 960);
    BuildScene();
    h.Step(2);
    nf::render::DrawList list;
    for (auto _ : state) {
        h.Step(1);
        nf::render::RenderSystem::Build(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_UiSceneOwnCpu)->Unit(benchmark::kMillisecond);

void BM_UiSceneSdlFrame(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    auto app = nf::bench::OpenBenchApp(state);
    if (!app) return;
    BuildScene();
    nf::bench::MeasureSdlFrames(state, *app);
}
BENCHMARK(BM_UiSceneSdlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
