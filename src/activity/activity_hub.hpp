#pragma once
// The activity hub: so far the game-event sink that the player-data store reports to. The
// activity code replaces the default sink with the analytics-backed one.
#include <memory>

#include "foundation/game_event_sink.hpp"

namespace nf {

class ActivityHub {
public:
    static ActivityHub& Instance() {
        static ActivityHub hub;
        return hub;
    }
    IGameEventSink& GameEvents() { return GameEventSink::Get(); }
    // Registers the sink with the store; nullptr puts the dropping sink back.
    void SetGameEvents(std::shared_ptr<IGameEventSink> sink) { GameEventSink::Set(std::move(sink)); }
};

}  // namespace nf
