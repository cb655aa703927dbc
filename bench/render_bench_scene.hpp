#pragma once
// The scene the render benchmarks share: a camera and groups of 100 drifting world sprites,
// and the windowed frame loop that measures a whole SDL frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/sdl/sdl_app.hpp"

namespace nf::bench {

// Moves every child a little each frame, so the walk sees changing transforms.
class Drift : public MonoBehaviour {
protected:
    void Update() override {
        for (int i = 0; i < transform()->childCount(); ++i) {
            Transform* t = transform()->GetChild(i);
            glm::vec3 p = t->localPosition();
            p.x += 0.1f * Time::deltaTime;
            if (p.x > 2.6f) p.x -= 5.2f;
            t->SetLocalPosition(p);
        }
    }
};

// The main camera: orthographic, 4.8 units half-height, 10 units back.
inline void AddBenchCamera() {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 4.8f;
}

// `groups` rows of 100 small squares and circles in ten sorting orders, each row drifting.
// turned: every sprite at its own angle (the triangle path); else upright (the blit path).
inline void AddSpriteGroups(int groups, bool turned) {
    auto square = Resources::Load<Sprite>("Showcase/Square");
    auto circle = Resources::Load<Sprite>("Showcase/Circle");
    for (int g = 0; g < groups; ++g) {
        SceneObject* group = SceneObject::Create("Group" + std::to_string(g));
        group->AddComponent<Drift>();
        for (int k = 0; k < 100; ++k) {
            SceneObject* o = SceneObject::Create("S", group);
            int i = g * 100 + k;
            o->transform()->SetLocalPosition({-2.6f + 0.052f * float(k), -4.6f + 0.46f * float(g), 0});
            o->transform()->SetLocalScale({0.3f, 0.3f, 1});
            if (turned) o->transform()->SetLocalEulerAngles({0, 0, float(1 + i % 89)});
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite.Set(i % 2 ? square : circle);
            sr->color = Color(float(i % 7) / 7.0f, float(i % 5) / 5.0f, 1.0f - float(i % 3) / 3.0f, 0.9f);
            sr->sortingOrder = i % 10;
        }
    }
}

// A visible software-rendered window without vsync, frame cap or audio: an X window under
// xvfb-run, else SDL's dummy video driver. Null (the benchmark marked skipped) without a window.
inline std::unique_ptr<SdlApp> OpenBenchApp(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlAppOptions o;
    o.window.vsync = false;
    o.window.targetFrameRate = 0;
    o.window.softwareRenderer = true;
    o.audio = false;
    std::string error;
    auto app = SdlApp::Create(o, &error);
    if (!app) state.SkipWithError(("no window: " + error).c_str());
    return app;
}

// One warm-up frame, then a whole frame per iteration; fps, the draw-list build inside each
// frame (build_ms) and the draw-list size.
inline void MeasureSdlFrames(benchmark::State& state, SdlApp& app) {
    app.Frame(1.0f / 60);
    double build = 0;
    for (auto _ : state) {
        app.Frame(1.0f / 60);
        build += app.lastBuildSeconds();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["build_ms"] = build * 1000.0 / static_cast<double>(state.iterations());
    state.counters["commands"] = static_cast<double>(app.lastDrawList().size());
}

}  // namespace nf::bench
