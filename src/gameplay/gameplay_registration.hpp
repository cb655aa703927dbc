#pragma once
namespace nf::gameplay {
// Registers the round's component types. Safe to call again.
void RegisterGameplay();
}  // namespace nf::gameplay
