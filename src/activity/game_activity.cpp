#include "activity/game_activity.hpp"

#include "engine/core/time.hpp"

namespace nf {

GameActivity::GameActivity() : id_(NewGuid()) {}

}  // namespace nf
