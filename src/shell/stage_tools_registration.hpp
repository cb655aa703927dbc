#pragma once
// Registers the stage tools' component types: mod stages, sprite atlases, stage effects,
// stage and character checks.
namespace nf {

void RegisterStageToolComponents();

}  // namespace nf
