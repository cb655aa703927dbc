#pragma once
// The handler contract of the activity bus and the per-class declaration of the kinds a
// handler class accepts. A declaration belongs to one concrete class (looked up by its exact
// dynamic type): a class derived from a declaring handler accepts nothing until it declares
// its own kinds.
//
//   NF_HANDLES_ACTIVITY(AchievementEventHandler, RoundCompletedActivity, RoundLostActivity);
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "activity/game_activity.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

class ActivityHandler {
public:
    ActivityHandler();
    virtual ~ActivityHandler() = default;
    ActivityHandler(const ActivityHandler&) = delete;
    ActivityHandler& operator=(const ActivityHandler&) = delete;

    const std::string& Id() const { return id_; }
    virtual void Handle(const IGameActivity& activity) = 0;
    // Releases the handler: unregisters it from the bus.
    virtual void Dispose();

    // Expires when the handler object is gone; the bus skips a handler whose token expired.
    std::weak_ptr<const void> LifeToken() const { return life_; }

private:
    std::string id_;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

class HandlesActivityAttribute {
public:
    explicit HandlesActivityAttribute(std::vector<std::string> kinds) : kinds_(std::move(kinds)) {}
    bool CanHandle(std::string_view kind) const;
    const std::vector<std::string>& Kinds() const { return kinds_; }

    // Declares the kinds of the class `type`; a second declaration of a class is ignored.
    static bool Declare(std::type_index type, std::vector<std::string> kinds);
    // The declaration of exactly this class, or nullptr.
    static const HandlesActivityAttribute* Of(std::type_index type);
    static const HandlesActivityAttribute* Of(const ActivityHandler& handler) { return Of(typeid(handler)); }

private:
    std::vector<std::string> kinds_;
};

// The class name as logs show it ("AchievementEventHandler").
std::string HandlerClassName(const ActivityHandler& handler);

#define NF_HANDLES_ACTIVITY(Class, ...)                                                                   \
    static const bool NF_RESET_CAT(nf_handles_, __COUNTER__) = ::nf::HandlesActivityAttribute::Declare( \
        typeid(Class), ::nf::detail::KindsOf<__VA_ARGS__>())

namespace detail {
template <class... K>
std::vector<std::string> KindsOf() {
    return {std::string(K::kKind)...};
}
}  // namespace detail

}  // namespace nf
