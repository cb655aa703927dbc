#pragma once
// The engine object: owns the world and steps frames. Backend-agnostic: the SDL2 backend and
// the headless harness both feed it input snapshots and call Step(dt).
//
// One frame, in order:
//   input snapshot -> FrameHooks BeginFrame -> fixed steps (0..n of Time::fixedDeltaTime:
//   FixedUpdate, FixedStep systems, routines waiting for a fixed step) -> pending Starts ->
//   FrameHooks PreUpdate -> Update -> routines (frame, time, predicate, routine, async waits)
//   -> FrameHooks PostUpdate -> Tweens systems -> LateUpdate -> FrameHooks Render ->
//   end-of-frame routines -> FrameHooks EndOfFrame -> deferred destroys -> scene switch.
//
// Only one Engine exists at a time; creating one resets the world, time, input and scene
// state (registered component types, scene builders, FrameHooks and the log stay).
// Destroying it destroys every object (OnDisable/OnDestroy run).
#include "engine/core/camera.hpp"
#include "engine/core/canvas.hpp"
#include "engine/core/frame_hooks.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace nf {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    // The input the next Step will see (cleared after that frame).
    void SetNextInput(InputSnapshot s);
    // Runs one frame of dt seconds (real time; game time advances dt * timeScale).
    void Step(float dt);

    // Window minimised / focus lost (true) and back (false): OnApplicationPause on every
    // active MonoBehaviour; preferences are saved on pause.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // OnApplicationQuit on every MonoBehaviour, preferences saved, quitRequested() true.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    // Game code asks to quit (Application.Quit); the backend ends its loop.
    static void RequestQuit();

private:
    InputSnapshot nextInput_;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

// Registers the engine's own component types (Transform, Camera, Canvas, ...) and the demo
// components. Called by Engine's constructor; safe to call again.
void RegisterEngineComponents();

}  // namespace nf
