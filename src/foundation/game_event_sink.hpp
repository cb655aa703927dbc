#pragma once
// The game-event sink as the player-data store reports to it: only what the achievement
// storage reports. The activity folder's ActivityHub makes its analytics-backed sink the
// default; without it events go to a sink that drops them.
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
    // Registers `sink`; nullptr puts the default sink back.
    static void Set(std::shared_ptr<IGameEventSink> sink);
    // The sink a reset (and Set(nullptr)) puts back; nullptr: the dropping sink.
    static void SetDefault(std::shared_ptr<IGameEventSink> sink);

private:
    static std::shared_ptr<IGameEventSink>& Slot();
    static std::shared_ptr<IGameEventSink>& DefaultSlot();
};

}  // namespace nf
