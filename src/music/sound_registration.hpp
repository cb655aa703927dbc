#pragma once
// Registers the component types of the audio manager, the sound components, the
// instrument samples and the stage health and tap-area pieces, so scene files can name them.
namespace nf {

void RegisterSoundAndStageComponents();

}  // namespace nf
