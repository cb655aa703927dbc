/*
 * Yields one timed wait, then runs the action unless it is empty.
 */
#include "foundation/delayed_call.hpp"

namespace nf {

Coroutine DelayedCall::InvokeAfterDelay(float time, std::function<void()> func) {
    co_yield WaitForSeconds{time};
    if (func) func();
}

}  // namespace nf
