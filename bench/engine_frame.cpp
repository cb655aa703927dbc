// One engine frame with 10,000 updating components, 1,000 live routines and 1,000 live tweens
// (looping local moves made with the tween shortcuts).
#include <benchmark/benchmark.h>

#include "engine/core/harness.hpp"
#include "engine/tween/tween_shortcuts.hpp"

namespace {

// Fills a headless world with three kinds of per-frame work and times one Step of it. Movers
// change their transform in Update, Pulsers run endless coroutines, and the tweens drive
// transforms of their own. Because the routines and tweens repeat without end, the load does not
// run down as the iterations add up.
class Mover : public nf::MonoBehaviour {
public:
    float speed = 1.0f;

protected:
    void Update() override {
        glm::vec3 p = transform()->localPosition();
        p.x += speed * nf::Time::deltaTime;
        // Wraps the position so a long run stays in a small range: 10.02 becomes -9.98.
        if (p.x > 10.0f) p.x -= 20.0f;
        transform()->SetLocalPosition(p);
    }
};

class Pulser : public nf::MonoBehaviour {
public:
    int ticks = 0;
    nf::Coroutine Pulse(int period) {
        for (;;) {
            // With period 2, odd ticks yield null and even ticks wait 0.05 s, about three frames
            // at 60 fps, so routines resume at different times.
            if (++ticks % period == 0) co_yield nf::WaitForSeconds{0.05f};
            else co_yield nullptr;
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::HeadlessHarness h(1);
    for (int i = 0; i < 100; ++i) {
        nf::SceneObject* group = nf::SceneObject::Create("Group" + std::to_string(i));
        for (int k = 0; k < 100; ++k) {
            nf::SceneObject* o = nf::SceneObject::Create("M", group);
            o->AddComponent<Mover>()->speed = 0.5f + 0.01f * float(k);
        }
    }
    nf::SceneObject* hosts = nf::SceneObject::Create("Hosts");
    for (int i = 0; i < 1000; ++i) {
        auto* p = nf::SceneObject::Create("P", hosts)->AddComponent<Pulser>();
        p->StartCoroutine(p->Pulse(2 + i % 7));
    }
    nf::SceneObject* floaters = nf::SceneObject::Create("Floaters");
    for (int i = 0; i < 1000; ++i) {
        nf::SceneObject* o = nf::SceneObject::Create("F", floaters);
        nf::tw::LocalMoveY(o->transform(), 1.0f, 0.5f + 0.1f * float(i % 10))
            .SetEase(nf::Ease::InOutQuad)
            .SetLoops(-1, nf::LoopType::Yoyo);
    }
    // Two frames run untimed so that start-up work stays out of the samples.
    h.Step(2, 1.0f / 60.0f);
    for (auto _ : state) h.Step(1, 1.0f / 60.0f);
    state.counters["components"] = 11000;
    state.counters["routines"] = static_cast<double>(nf::World::Get().routines.liveCount());
    state.counters["tweens"] = nf::Tweens::ActiveCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
