#pragma once
// Per-frame hooks for engine services that are not components (web transfers, the
// main-thread dispatcher, the headless audio clock, ...). The frame loop runs every hook
// of a phase, in registration order, at that phase's point in the frame.
#include <functional>

namespace nf {

enum class FramePhase {
    BeginFrame,   // after the input snapshot, before fixed steps
    PreUpdate,    // after pending Starts, before Update (web pump, dispatcher drain)
    PostUpdate,   // after Update and routines, before tweens
    Render,       // the render point of the frame
    EndOfFrame,   // after end-of-frame routines, before deferred destroys
};

class FrameHooks {
public:
    using Hook = std::function<void()>;
    static int Add(FramePhase phase, Hook hook);
    static void Remove(int id);
    static void Run(FramePhase phase);
};

}  // namespace nf
