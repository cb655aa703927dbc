#pragma once
// The activity hub's game-event sink: only what the achievement storage reports so far.
// The activity code replaces the default sink with the analytics-backed one.
#include <memory>
#include <string>
#include <string_view>

namespace nf {

class IGameEventSink {
public:
    virtual ~IGameEventSink() = default;
    // Sends the design event "ICustomGameEvent:OnCollectedAchievement:" + id.
    virtual void OnCollectedAchievement(std::string_view achievementId) = 0;
};

class ActivityHub {
public:
    static ActivityHub& Instance() {
        static ActivityHub hub;
        return hub;
    }
    IGameEventSink& GameEvents() { return *sink_; }
    void SetGameEvents(std::shared_ptr<IGameEventSink> sink) {
        sink_ = sink ? std::move(sink) : std::make_shared<NullSink>();
    }

private:
    struct NullSink : IGameEventSink {
        void OnCollectedAchievement(std::string_view) override {}
    };
    std::shared_ptr<IGameEventSink> sink_ = std::make_shared<NullSink>();
};

}  // namespace nf
