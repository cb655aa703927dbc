#pragma once
// The game-event sink as the player-data store reports to it: only what the achievement
// storage reports so far. The activity folder's ActivityHub registers the analytics-backed
// sink; until then events go to a sink that drops them.
#include <memory>
#include <string_view>

namespace nf {

class IGameEventSink {
public:
    virtual ~IGameEventSink() = default;
    // Sends the design event "ICustomGameEvent:OnCollectedAchievement:" + id.
    virtual void OnCollectedAchievement(std::string_view achievementId) = 0;
};

class GameEventSink {
public:
    // The registered sink, or the one that drops every event.
    static IGameEventSink& Get() { return *Slot(); }
    // Registers `sink`; nullptr puts the dropping sink back.
    static void Set(std::shared_ptr<IGameEventSink> sink);

private:
    static std::shared_ptr<IGameEventSink>& Slot();
};

}  // namespace nf
