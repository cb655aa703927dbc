#pragma once
// Registration of the music subsystem's component types (called from the game's
// RegisterAll). Safe to call again.
namespace nf {
void RegisterMusicComponents();
}  // namespace nf
