#include "activity/game_activity_center.hpp"
#include "activity/activity_hub.hpp"
#include "activity/progression_reporter.hpp"
#include "engine/core/process_state.hpp"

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

NF_REGISTER_RESET("activity.pending", [] {
    GameActivityCenter::Instance().pending.clear();
    GameActivity::ResetSerials();
});
NF_REGISTER_RESET("activity.game_events", [] { ActivityHub::Instance().SetGameEvents(nullptr); });
NF_REGISTER_RESET("activity.progression_sink", [] { ProgressionReporter::Instance().SetSink(nullptr); });

}  // namespace nf
