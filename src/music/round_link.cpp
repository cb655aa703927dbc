#include "music/round_link.hpp"

#include "engine/core/current_slot.hpp"

namespace nf {

namespace {
using Slot = CurrentSlot<Component>;  // used for the round only
}  // namespace

void CurrentRound::Set(Component* round) { Slot::Set(round); }

void CurrentRound::Clear(const Component* round) {
    if (round) Slot::ClearIf(round);
    else Slot::Clear();
}

Component* CurrentRound::Round() { return Slot::Get(); }

}  // namespace nf
