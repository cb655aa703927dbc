#pragma once
// Hooks of the showcase scene's driver components (showcase.cpp) that other layers fill in.
#include <functional>

namespace nf {

// What the showcase's "Watch advert" button runs (ShowcaseAdvert "WatchAdvert"). The platform
// layer sets it to show the placeholder advert; unset, the button only logs.
void SetShowcaseAdvertAction(std::function<void()> action);

}  // namespace nf
