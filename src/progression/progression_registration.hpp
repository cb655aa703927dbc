#pragma once
// Registers the component types of the custom-song preparation and the character-select
// screen it opens, so scene files can name them.
namespace nf {

void RegisterProgressionComponents();

}  // namespace nf
