#include "activity/game_activity_center.hpp"

#include "engine/core/log.hpp"

namespace nf {

void GameActivityCenter::PushActivity(std::shared_ptr<GameActivity> activity) {
    if (!activity) return;
    for (auto& a : pending)
        if (a->Id() == activity->Id()) {
            Debug::LogWarning("Double activity: " + activity->Id());
            return;
        }
    pending.push_back(std::move(activity));
}

}  // namespace nf
