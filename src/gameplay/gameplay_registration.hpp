#pragma once
namespace nf::gameplay {
// Registers the round's component types. Safe to call again.
void RegisterGameplay();
// Registers the round's component types and those of every folder below it (what the play
// scene names); the app shell adds the folders above. Safe to call again.
void RegisterRoundAndBelow();
}  // namespace nf::gameplay
