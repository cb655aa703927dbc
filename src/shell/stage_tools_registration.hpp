#pragma once
// Registers the stage tools' component types: mod stages, sprite atlases, triggers and
// stage effects.
namespace nf {

void RegisterStageToolComponents();

}  // namespace nf
