#pragma once
// Registers the component types of the audio manager, the sound components, the
// instrument samples, the stage health and tap-area pieces and the custom-song
// preparation (and of the stand-ins they open), so scene files can name them.
namespace nf {

void RegisterSoundAndStageComponents();

}  // namespace nf
