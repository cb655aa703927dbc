/*
 * Resets the engine-wide state when an Engine is built, then advances it one frame per Step call.
 * Time, the world, physics, tweens and input are shared statics, while an Engine itself holds only
 * the pending input, the leftover fixed time and the pause and quit flags. g_engine points at the
 * newest Engine, which lets the static RequestQuit reach it.
 */
#include "engine/core/engine.hpp"

#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

#include "engine/core/frame_hooks.hpp"
#include "engine/core/resources.hpp"
#include "engine/store/prefs.hpp"

namespace nf {

void InstallEngineWorldPicker();

namespace {
Engine* g_engine = nullptr;

void savePrefs() {
    if (!PlayerPrefs::CurrentPath().empty()) PlayerPrefs::Save();
}
}  // namespace

Engine::Engine() {
    RegisterEngineComponents();
    World::Reset();
    Tweens::KillAll();
    Systems::Add(SystemPhase::Tweens, [] { Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime); });
    Physics::Install();
    SceneManager::Reset();
    Resources::Clear();
    Time::Reset();
    Input::SetSnapshot({});
    g_engine = this;
    InstallEngineWorldPicker();
}

Engine::~Engine() {
    // Runs while g_engine still points here, so destroy callbacks can still call
    // Engine::current().
    World::Reset();
    SceneManager::Reset();
    if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::current() { return g_engine; }

void Engine::SetNextInput(InputSnapshot s) { nextInput_ = std::move(s); }

void Engine::RequestQuit() {
    // Only raises the flag: the quit broadcast and the preference save happen in Quit().
    if (g_engine) g_engine->quitRequested_ = true;
}

void Engine::Step(float dt) {
    World& w = World::Get();
    if (dt < 0.0f) dt = 0.0f;
    ++Time::frameCount;
    // The cap applies before timeScale and to game time only; unscaledDeltaTime and realtime take
    // the full dt.
    float gameDt = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = gameDt;
    Time::timeAsDouble += gameDt;
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::unscaledTime += dt;
    Time::realtimeAsDouble += dt;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
    Time::timeSinceLevelLoad += gameDt;

    w.inFrame = true;
    Input::SetSnapshot(std::move(nextInput_));
    nextInput_ = InputSnapshot{};
    FrameHooks::Run(FramePhase::BeginFrame);

    // Fixed steps.
    if (Time::fixedDeltaTime > 0.0f) {
        fixedAccumulator_ += gameDt;
        const double fdt = Time::fixedDeltaTime;
        // With fixedDeltaTime 0.02, a gameDt of 0.05 runs two steps and carries about 0.01 into
        // the next frame. The 1e-7 tolerance stops float rounding from delaying a step that is
        // due.
        while (fixedAccumulator_ + 1e-7 >= fdt) {
            fixedAccumulator_ -= fdt;
            Time::fixedTime += Time::fixedDeltaTime;
            Time::inFixedTimeStep = true;
            Time::deltaTime = Time::fixedDeltaTime;
            w.RunFixedUpdate();
            w.RunSystems(SystemPhase::FixedStep);
            w.routines.RunFixed();
            Time::inFixedTimeStep = false;
            // Restores the frame's own delta, which the Update callbacks and tweens read next.
            Time::deltaTime = gameDt;
        }
    }

    w.RunStarts();
    Resources::ProcessPending();
    FrameHooks::Run(FramePhase::PreUpdate);
    w.RunUpdate();
    w.routines.RunUpdate();
    FrameHooks::Run(FramePhase::PostUpdate);
    w.RunSystems(SystemPhase::Tweens);
    w.RunLateUpdate();
    FrameHooks::Run(FramePhase::Render);
    w.routines.RunEndOfFrame();
    FrameHooks::Run(FramePhase::EndOfFrame);
    w.RunDestroys();
    w.inFrame = false;
    SceneManager::ProcessPending();
}

void Engine::SetPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    World::Get().BroadcastPause(p);
    // Saved after the broadcast, so preferences changed in OnApplicationPause are included.
    if (p) savePrefs();
}

void Engine::Quit() {
    quitRequested_ = true;
    if (quitDone_) return;
    quitDone_ = true;
    World::Get().BroadcastQuit();
    savePrefs();
}

}  // namespace nf
