#pragma once
// The engine's example scenes (content/Scenes/Showcase.json and Demo.json): their components
// live outside the engine library, registered by the app and the tests that load them.
namespace nf::examples {

// Registers the showcase's and the demo's components and points the showcase's "Watch advert"
// button at the platform's placeholder advert. Safe to call again.
void RegisterExampleComponents();

}  // namespace nf::examples
