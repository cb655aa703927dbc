#pragma once
// A routine that calls an action after so many seconds of game time. The caller starts it
// on one of its own components, so the action is dropped with that component (or when its
// object is deactivated). A time of 0 or less still waits for a later frame.
#include <functional>

#include "engine/core/routine.hpp"

namespace nf {

struct DelayedCall {
    static Coroutine InvokeAfterDelay(float time, std::function<void()> func);
};

}  // namespace nf
