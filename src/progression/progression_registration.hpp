#pragma once
// Registers the progression folder's component types (the custom-song preparation, the
// character-select screen, the mode locks, the free-play list and week selector), so scene
// files can name them.
namespace nf {

void RegisterProgressionComponents();

}  // namespace nf
