#include "gameplay/round_hooks.hpp"

#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"

namespace nf {

namespace {
Handle<IRoundController>& Slot() {
    static Handle<IRoundController> current;
    return current;
}
}  // namespace

IRoundController* RoundHooks::Current() { return Slot().get(); }

void RoundHooks::SetCurrent(IRoundController* round) {
    Slot() = Handle<IRoundController>(round);
    if (round && !Slot()) Debug::LogError("RoundHooks: the round controller must be a live engine object");
}

void RoundHooks::ClearCurrent(IRoundController* round) {
    if (round && Slot().get() == round) Slot() = Handle<IRoundController>();
}

}  // namespace nf
