/*
 * Queues activities and delivers them to registered handlers from the PostUpdate frame hook.
 * PushActivity only adds to the pending list; Dispatch later matches each activity's kind against
 * what the handlers declare, then removes those handled and keeps the rest waiting. The handler
 * list is never edited in place: registering, unregistering and pruning each put a new list in its
 * place, so a dispatch can go on walking the one it holds while a handler changes the
 * registrations.
 */
#include "activity/game_activity_center.hpp"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

GameActivityCenter::GameActivityCenter() {
    // The hook is added when Instance() is first called; until then nothing is dispatched.
    FrameHooks::Add(FramePhase::PostUpdate, [] { Instance().Dispatch(); });
}

GameActivityCenter& GameActivityCenter::Instance() {
    static GameActivityCenter center;
    return center;
}

void GameActivityCenter::PushActivity(std::shared_ptr<GameActivity> activity) {
    if (!activity) return;
    // The id index follows the pending list; rebuilt when the list was changed around it.
    if (pendingIds_.size() != pending.size()) {
        pendingIds_.clear();
        for (const auto& a : pending) pendingIds_.insert(std::string_view(a->GetActivityId()));
    }
    // Read before the activity is moved into the list, because the log line at the end still needs
    // it.
    const std::string_view kind = activity->Kind();
    if (!pendingIds_.insert(std::string_view(activity->GetActivityId())).second) {
        Debug::LogWarning("Double activity: " + activity->GetActivityId());
    } else {
        pending.push_back(std::move(activity));
    }
    if (stepLog) Debug::Log("PushActivity, " + std::string(kind) + ", handler: " + std::to_string(handlers_->size()));
}

bool GameActivityCenter::IsRegistered(const ActivityHandler& handler) const {
    return std::any_of(handlers_->begin(), handlers_->end(), [&](const Entry& e) { return e.id == handler.Id(); });
}

void GameActivityCenter::Register(ActivityHandler& handler) {
    if (stepLog) Debug::Log("REGISTER HANDLER: " + handler.Id());
    const std::string className = HandlerClassName(handler);
    if (IsRegistered(handler)) {
        Debug::LogWarning("Handler type: " + className + " is existing");
        return;
    }
    if (stepLog) Debug::Log("REGISTER HANDLER: " + className + ", act: " + std::to_string(pending.size()));
    auto next = std::make_shared<HandlerList>(*handlers_);
    // New entries go to the end, so handlers of the same kind are called in registration order.
    // The life token lets Dispatch notice a handler destroyed without unregistering.
    next->push_back({&handler, handler.Id(), className, handler.LifeToken(), HandlesActivityAttribute::Of(handler)});
    handlers_ = std::move(next);
}

void GameActivityCenter::Unregister(const ActivityHandler& handler) {
    if (stepLog) Debug::Log("UNREGISTER HANDLER: " + handler.Id());
    auto next = std::make_shared<HandlerList>();
    for (const Entry& e : *handlers_)
        if (e.id != handler.Id()) next->push_back(e);
    handlers_ = std::move(next);
}

void GameActivityCenter::ForgetGone() {
    auto next = std::make_shared<HandlerList>();
    for (const Entry& e : *handlers_) {
        if (e.life.expired()) Debug::LogWarning("HANDLER: GONE " + e.id);
        else next->push_back(e);
    }
    handlers_ = std::move(next);
}

// Exceptions stop here, so one failing handler does not keep the activity from the others. The
// activity still counts as handled and is not retried.
void GameActivityCenter::DeliverTo(const Entry& entry, const GameActivity& activity) {
    if (stepLog) Debug::Log("HANDLER: START " + entry.id);
    try {
        entry.handler->Handle(activity);
    } catch (const std::exception& e) {
        Debug::LogError("HANDLER: ERROR " + entry.id + ": " + e.what());
    } catch (...) {
        Debug::LogError("HANDLER: ERROR " + entry.id + ": unknown error");
    }
    if (stepLog) Debug::Log("HANDLER: END " + entry.id);
}

void GameActivityCenter::Dispatch() {
    // With no handlers even droppable activities stay queued until one registers.
    if (pending.empty() || handlers_->empty()) return;
    if (std::any_of(handlers_->begin(), handlers_->end(), [](const Entry& e) { return e.life.expired(); })) {
        ForgetGone();
        if (handlers_->empty()) return;
    }
    if (stepLog) Debug::Log("CURRENT UNHANDLE ACTIVITY: " + std::to_string(pending.size()));
    // Pending ids are unique (a second push is refused), so an activity is handled exactly
    // when its own object is.
    std::unordered_set<const GameActivity*> handled;
    // Handlers may push while this runs, which changes the pending list. The copy keeps the loop
    // stable and leaves new activities for a later pass.
    const std::vector<std::shared_ptr<GameActivity>> snapshot(pending.begin(), pending.end());
    // The accepting handlers of each kind, for the handler list as it stands: an
    // unregistration inside Handle builds a new list, which applies from the next activity.
    std::shared_ptr<const HandlerList> matchedFor;
    std::unordered_map<std::string_view, std::vector<const Entry*>> byKind;
    std::string_view lastKind;
    const std::vector<const Entry*>* lastMatching = nullptr;
    for (const auto& activity : snapshot) {
        const std::shared_ptr<const HandlerList> current = handlers_;
        if (current != matchedFor) {
            byKind.clear();
            // Holding the list keeps its entries alive, and byKind stores bare pointers to them.
            matchedFor = current;
            lastMatching = nullptr;
        }
        const std::string_view kind = activity->Kind();
        // Runs of the same kind reuse the last match without a map lookup. The kept pointer stays
        // valid because adding keys to an unordered_map does not move its values.
        if (!lastMatching || kind.data() != lastKind.data() || kind != lastKind) {
            auto [slot, fresh] = byKind.try_emplace(kind);
            if (fresh)
                for (const Entry& e : *current)
                    if (e.declared && e.declared->CanHandle(kind)) slot->second.push_back(&e);
            lastKind = kind;
            lastMatching = &slot->second;
        }
        const std::vector<const Entry*>& matching = *lastMatching;
        // An activity nobody accepts waits for a later pass, unless it asks to be dropped, as
        // RoundLostActivity does.
        if (matching.empty() && !activity->DropIfUnhandled()) continue;
        if (stepLog) {
            std::string names;
            for (const Entry* e : matching) names += (names.empty() ? "" : ", ") + e->className;
            Debug::Log("HANDLER: " + names);
        }
        handled.insert(activity.get());
        for (const Entry* e : matching) {
            // Tested again for each handler, since an earlier one may have destroyed this one
            // while handling the same activity.
            if (e->life.expired()) {
                Debug::LogWarning("HANDLER: GONE " + e->id);
                continue;
            }
            DeliverTo(*e, *activity);
        }
    }
    if (stepLog) Debug::Log("HANDLED: " + std::to_string(handled.size()));
    std::erase_if(pending, [&](const auto& a) { return handled.count(a.get()) > 0; });
    // The index holds views into the ids of activities that may just have been released. Once it
    // is empty, the next push sees the sizes differ, say 0 ids against 2 waiting, and rebuilds it.
    pendingIds_.clear();
}

struct GameActivityCenterReset {
    static void Run() {
        GameActivityCenter& c = GameActivityCenter::Instance();
        c.pending.clear();
        c.pendingIds_.clear();
        c.handlers_ = std::make_shared<GameActivityCenter::HandlerList>();
        GameActivityCenter::stepLog = GameActivityCenter::kStepLogDefault;
    }
};

NF_REGISTER_RESET("activity.pending", [] { GameActivityCenterReset::Run(); });

}  // namespace nf
