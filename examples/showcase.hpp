#pragma once
// The showcase scene's driver components (showcase.cpp) and the hook other code fills in.
#include <functional>

namespace nf {

// What the showcase's "Watch advert" button runs (ShowcaseAdvert "WatchAdvert"). The example
// registration points it at the platform's placeholder advert; unset, the button only logs.
void SetShowcaseAdvertAction(std::function<void()> action);

// Registers the showcase scene's components.
void RegisterShowcaseComponents();

}  // namespace nf
