#pragma once
// The play context as the menus and song cells open it: the existing one, or a new one over
// the packaged song catalogue (week order, mode lists and default difficulty set up).
#include "foundation/level_controller.hpp"

namespace nf {

LevelController& OpenPlayContext();

}  // namespace nf
