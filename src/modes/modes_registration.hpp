#pragma once
// Registers the component types of the play modes' own screens (the two-player song
// details), so scene files can name them.
namespace nf {

void RegisterModeComponents();

}  // namespace nf
