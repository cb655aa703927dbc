/*
 * Holds the process-wide receiver of game events in two slots, the current sink and the default
 * one, which both start as the same dropping sink. The registered reset makes the default current
 * again.
 */
#include "foundation/game_event_sink.hpp"

#include "engine/core/process_state.hpp"

namespace nf {

namespace {

struct NullSink : IGameEventSink {
    void OnCollectedAchievement(std::string_view) override {}
};

}  // namespace

std::shared_ptr<IGameEventSink>& GameEventSink::DefaultSlot() {
    static std::shared_ptr<IGameEventSink> sink = std::make_shared<NullSink>();
    return sink;
}

std::shared_ptr<IGameEventSink>& GameEventSink::Slot() {
    static std::shared_ptr<IGameEventSink> sink = DefaultSlot();
    return sink;
}

void GameEventSink::Set(std::shared_ptr<IGameEventSink> sink) { Slot() = sink ? std::move(sink) : DefaultSlot(); }

void GameEventSink::SetDefault(std::shared_ptr<IGameEventSink> sink) {
    // Compared before the default changes: a current sink that is the old default moves to the new
    // one, one registered through Set stays.
    const bool usingDefault = Slot() == DefaultSlot();
    DefaultSlot() = sink ? std::move(sink) : std::make_shared<NullSink>();
    if (usingDefault) Slot() = DefaultSlot();
}

NF_REGISTER_RESET("foundation.game_event_sink", [] { GameEventSink::Set(nullptr); });

}  // namespace nf
