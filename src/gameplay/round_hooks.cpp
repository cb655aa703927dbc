/*
 * Reads and writes the one current-round slot, casting the round interface to its engine component
 * on the way in.
 */
#include "gameplay/round_hooks.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "music/round_link.hpp"

namespace nf {

IRoundController* RoundHooks::Current() { return CurrentRound::GetAs<IRoundController>(); }

void RoundHooks::SetCurrent(IRoundController* round) {
    auto* component = dynamic_cast<Component*>(round);
    // Written even when the cast gave null, so a refused object also removes the previous round.
    CurrentRound::Set(component);
    if (round && !component) Debug::LogError("RoundHooks: the round controller must be a live engine object");
}

void RoundHooks::ClearCurrent(IRoundController* round) {
    if (auto* component = dynamic_cast<Component*>(round)) CurrentRound::Clear(component);
}

}  // namespace nf
