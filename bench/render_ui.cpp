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

namespace {

// Moves every child a little each frame and rewrites a label now and then, as a game would.
class Wander : public nf::MonoBehaviour {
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

class Counter : public nf::MonoBehaviour {
protected:
    void Update() override {
        if (auto* t = GetComponent<nf::Text>()) t->text = "score <color=#FFD23F>" + std::to_string(nf::Time::frameCount) + "</color>";
    }
};

void BuildScene() {
    nf::SceneObject* cam = nf::SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<nf::Camera>()->orthographicSize = 4.8f;
    auto square = nf::Resources::Load<nf::Sprite>("Showcase/Square");
    auto circle = nf::Resources::Load<nf::Sprite>("Showcase/Circle");
    for (int g = 0; g < 20; ++g) {
        nf::SceneObject* group = nf::SceneObject::Create("Group" + std::to_string(g));
        group->AddComponent<Wander>();
        for (int k = 0; k < 100; ++k) {
            nf::SceneObject* o = nf::SceneObject::Create("S", group);
            int i = g * 100 + k;
            o->transform()->SetLocalPosition({-2.6f + 0.052f * float(k), -4.6f + 0.46f * float(g), 0});
            o->transform()->SetLocalScale({0.3f, 0.3f, 1});
            auto* sr = o->AddComponent<nf::SpriteRenderer>();
            sr->sprite.Set(i % 2 ? square : circle);
            sr->color = nf::Color(float(i % 7) / 7.0f, float(i % 5) / 5.0f, 1.0f - float(i % 3) / 3.0f, 0.9f);
            sr->sortingOrder = i % 10;
        }
    }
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
    BuildScene();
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
BENCHMARK(BM_UiSceneSdlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
