#pragma once
// The activity bus. Producers push activities; once per frame (after Update and routines)
// the bus hands every pending activity to the registered handlers whose class declares its
// kind, in push order and, per activity, in registration order. An activity no handler
// accepts stays pending for a later scene, except a drop-if-unhandled kind, which goes after
// its first dispatch.
//
// Every step writes its log line (see stepLog).
//
// Safety: a handler that throws is logged ("HANDLER: ERROR " + id + ": " + what) and the
// dispatch goes on with the next handler, so nothing already delivered is delivered again; a
// handler destroyed without Unregister is skipped and dropped ("HANDLER: GONE " + id).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "activity/activity_handler.hpp"
#include "activity/game_activity.hpp"

namespace nf {

class GameActivityCenter {
public:
    static GameActivityCenter& Instance();

    void PushActivity(std::shared_ptr<GameActivity> activity);
    void Register(ActivityHandler& handler);
    void Unregister(const ActivityHandler& handler);
    // The per-frame step; the engine's frame loop calls it once a frame.
    void Dispatch();

    size_t HandlerCount() const { return handlers_->size(); }
    bool IsRegistered(const ActivityHandler& handler) const;

    // The step lines ("PushActivity, ...", "HANDLER: ...") are written in debug builds and
    // left out in release builds; warnings and errors are always written.
#ifdef NDEBUG
    static constexpr bool kStepLogDefault = false;
#else
    static constexpr bool kStepLogDefault = true;
#endif
    static inline bool stepLog = kStepLogDefault;

    // Activities pushed and not yet handled or dropped, in push order.
    std::deque<std::shared_ptr<GameActivity>> pending;

private:
    struct Entry {
        ActivityHandler* handler;
        std::string id;
        std::string className;
        std::weak_ptr<const void> life;
        const HandlesActivityAttribute* declared;  // of the handler's own class, or nullptr
    };
    using HandlerList = std::vector<Entry>;

    GameActivityCenter();
    void DeliverTo(const Entry& entry, const GameActivity& activity);
    void ForgetGone();
    friend struct GameActivityCenterReset;

    std::shared_ptr<const HandlerList> handlers_ = std::make_shared<HandlerList>();
    // Views of the pending activities' own ids (rebuilt whenever its size and the list's differ).
    std::unordered_set<std::string_view> pendingIds_;
};

}  // namespace nf
