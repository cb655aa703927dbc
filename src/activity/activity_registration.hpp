#pragma once
// Registers the activity screens' component types (achievement list and popup, the challenge
// play handlers, the event screen) and routes the stage's action events to the bus.
namespace nf {

void RegisterActivityComponents();

}  // namespace nf
