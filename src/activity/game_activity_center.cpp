#include "activity/game_activity_center.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

GameActivityCenter::GameActivityCenter() {
    FrameHooks::Add(FramePhase::PostUpdate, [] { Instance().Dispatch(); });
}

GameActivityCenter& GameActivityCenter::Instance() {
    static GameActivityCenter center;
    return center;
}

void GameActivityCenter::PushActivity(std::shared_ptr<GameActivity> activity) {
    if (!activity) return;
    const bool twice = std::any_of(pending.begin(), pending.end(),
                                   [&](const auto& a) { return a->GetActivityId() == activity->GetActivityId(); });
    const std::string kind(activity->Kind());
    if (twice) Debug::LogWarning("Double activity: " + activity->GetActivityId());
    else pending.push_back(std::move(activity));
    Debug::Log("PushActivity, " + kind + ", handler: " + std::to_string(handlers_->size()));
}

bool GameActivityCenter::IsRegistered(const ActivityHandler& handler) const {
    return std::any_of(handlers_->begin(), handlers_->end(), [&](const Entry& e) { return e.id == handler.Id(); });
}

void GameActivityCenter::Register(ActivityHandler& handler) {
    Debug::Log("REGISTER HANDLER: " + handler.Id());
    const std::string className = HandlerClassName(handler);
    if (IsRegistered(handler)) {
        Debug::LogWarning("Handler type: " + className + " is existing");
        return;
    }
    Debug::Log("REGISTER HANDLER: " + className + ", act: " + std::to_string(pending.size()));
    auto next = std::make_shared<HandlerList>(*handlers_);
    next->push_back({&handler, handler.Id(), className, handler.LifeToken(), HandlesActivityAttribute::Of(handler)});
    handlers_ = std::move(next);
}

void GameActivityCenter::Unregister(const ActivityHandler& handler) {
    Debug::Log("UNREGISTER HANDLER: " + handler.Id());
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

void GameActivityCenter::DeliverTo(const Entry& entry, const GameActivity& activity) {
    Debug::Log("HANDLER: START " + entry.id);
    try {
        entry.handler->Handle(activity);
    } catch (const std::exception& e) {
        Debug::LogError("HANDLER: ERROR " + entry.id + ": " + e.what());
    } catch (...) {
        Debug::LogError("HANDLER: ERROR " + entry.id + ": unknown error");
    }
    Debug::Log("HANDLER: END " + entry.id);
}

void GameActivityCenter::Dispatch() {
    if (pending.empty() || handlers_->empty()) return;
    if (std::any_of(handlers_->begin(), handlers_->end(), [](const Entry& e) { return e.life.expired(); })) {
        ForgetGone();
        if (handlers_->empty()) return;
    }
    Debug::Log("CURRENT UNHANDLE ACTIVITY: " + std::to_string(pending.size()));
    std::vector<std::string> handled;
    const std::vector<std::shared_ptr<GameActivity>> snapshot(pending.begin(), pending.end());
    for (const auto& activity : snapshot) {
        // The list as it stands for this activity: an unregistration inside Handle applies
        // from the next activity on.
        const std::shared_ptr<const HandlerList> current = handlers_;
        std::vector<const Entry*> matching;
        for (const Entry& e : *current) {
            if (e.declared && e.declared->CanHandle(activity->Kind()) && !e.life.expired()) matching.push_back(&e);
        }
        if (matching.empty() && !activity->DropIfUnhandled()) continue;
        std::string names;
        for (const Entry* e : matching) names += (names.empty() ? "" : ", ") + e->className;
        Debug::Log("HANDLER: " + names);
        handled.push_back(activity->GetActivityId());
        for (const Entry* e : matching) {
            if (e->life.expired()) {
                Debug::LogWarning("HANDLER: GONE " + e->id);
                continue;
            }
            DeliverTo(*e, *activity);
        }
    }
    Debug::Log("HANDLED: " + std::to_string(handled.size()));
    std::erase_if(pending, [&](const auto& a) {
        return std::find(handled.begin(), handled.end(), a->GetActivityId()) != handled.end();
    });
}

struct GameActivityCenterReset {
    static void Run() {
        GameActivityCenter& c = GameActivityCenter::Instance();
        c.pending.clear();
        c.handlers_ = std::make_shared<GameActivityCenter::HandlerList>();
    }
};

NF_REGISTER_RESET("activity.pending", [] { GameActivityCenterReset::Run(); });

}  // namespace nf
