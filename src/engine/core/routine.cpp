/*
 * Runs coroutines in numbered slots that are reused. Start steps a body at once; step resumes it
 * until it yields a real wait, and schedule then files the slot index in one of three wait lists.
 * The Run functions drain those lists through runList, which steps a routine again or puts it
 * back. Stopping a routine or changing its owner's epoch leaves the slot occupied until a later
 * pass releases it, so a waiting index can't come to mean another routine.
 */
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace nf {

bool RoutineHandle::running() const { return World::Get().routines.Running(*this); }

bool RoutineScheduler::ownerOk(const Entry& e) const {
    // The epoch is copied at Start, so changing the component's counter invalidates all its
    // earlier routines without visiting their slots.
    MonoBehaviour* o = e.owner.get();
    return o && o->routineEpoch_ == e.epoch;
}

bool RoutineScheduler::Running(RoutineHandle h) const {
    // A default-made handle has slot 0, so it reads as not running even before the first Start.
    if (h.slot_ == 0 || h.slot_ >= slots.size()) return false;
    const Entry& e = *slots[h.slot_];
    return e.gen == h.gen_ && e.live && !e.stopped && ownerOk(e);
}

size_t RoutineScheduler::liveCount() const {
    size_t n = 0;
    for (size_t i = 1; i < slots.size(); ++i)
        if (slots[i]->live && !slots[i]->stopped && ownerOk(*slots[i])) ++n;
    return n;
}

RoutineHandle RoutineScheduler::Start(MonoBehaviour* owner, Coroutine c, std::function<void()> onEnd) {
    if (slots.empty()) slots.push_back(std::make_unique<Entry>());   // slot 0 stays unused
    uint32_t idx;
    if (!freeSlots.empty()) {
        idx = freeSlots.back();
        freeSlots.pop_back();
    } else {
        idx = static_cast<uint32_t>(slots.size());
        slots.push_back(std::make_unique<Entry>());
    }
    Entry& e = *slots[idx];
    e.live = true;
    e.stopped = false;
    e.owner = owner;
    e.epoch = owner->routineEpoch_;
    e.stack.clear();
    e.stack.push_back(std::move(c));
    e.onEnd = std::move(onEnd);
    RoutineHandle h(idx, e.gen);
    // The first step can already end the routine and release its slot; the handle returned then
    // has an outdated generation and reads as not running.
    step(idx);
    return h;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (h.slot_ == 0 || h.slot_ >= slots.size()) return;
    Entry& e = *slots[h.slot_];
    if (e.gen == h.gen_ && e.live) e.stopped = true;   // freed when next met (never mid-step)
}

void RoutineScheduler::release(uint32_t idx) {
    Entry& e = *slots[idx];
    // The callback is moved out and called last, after the slot is free, because it may start a
    // routine that takes this same slot.
    auto onEnd = std::move(e.onEnd);
    e.onEnd = nullptr;
    e.live = false;
    e.stopped = false;
    // Outdates old handles: one made with generation 4 no longer matches once the slot holds 5,
    // even when a new routine lives there.
    ++e.gen;
    e.stack.clear();
    e.wait = Yield();
    e.owner = nullptr;
    freeSlots.push_back(idx);
    if (onEnd) onEnd();
}

static std::string ownerLabel(const RoutineScheduler::Entry& e) {
    MonoBehaviour* o = e.owner.get();
    if (!o) return "a destroyed component";
    return o->type().name + " on \"" + (o->gameObject() ? o->gameObject()->name : std::string("?")) + "\"";
}

void RoutineScheduler::step(uint32_t idx) {
    Entry* e = slots[idx].get();
    e->stepping = true;
    for (;;) {
        bool more = false;
        try {
            MonoBehaviour* owner = e->owner.get();
            std::optional<World::CallbackScope> running;
            if (owner) running.emplace(owner);
            more = e->stack.back().MoveNext();
        } catch (const std::exception& ex) {
            Debug::LogError("Routine of " + ownerLabel(*e) + " ended by an exception: " + ex.what());
            e->stepping = false;
            release(idx);
            return;
        } catch (...) {
            Debug::LogError("Routine of " + ownerLabel(*e) + " ended by an unknown exception");
            e->stepping = false;
            release(idx);
            return;
        }
        e = slots[idx].get();   // the body may have started routines (slots may have grown)
        // The body may have stopped itself or lost its owner while running, so this is checked
        // before its yield is honoured.
        if (e->stopped || !ownerOk(*e)) {
            e->stepping = false;
            release(idx);
            return;
        }
        if (!more) {
            e->stack.pop_back();
            if (e->stack.empty()) {
                e->stepping = false;
                release(idx);
                return;
            }
            continue;   // the outer routine goes on at once
        }
        const Yield& y = e->stack.back().Current();
        if (y.kind == Yield::Kind::Nested) {
            std::shared_ptr<Coroutine> inner = y.nested;
            // Moving the inner coroutine makes the stack its owner. An empty or finished one is
            // skipped, and the outer body resumes at once.
            if (inner && inner->valid() && !inner->done()) e->stack.push_back(std::move(*inner));
            continue;   // first step of the inner routine now (or the outer goes on)
        }
        e->wait = y;
        break;
    }
    e->stepping = false;
    schedule(idx);
}

void RoutineScheduler::schedule(uint32_t idx) {
    Entry& e = *slots[idx];
    e.yieldFrame = Time::frameCount;
    switch (e.wait.kind) {
        case Yield::Kind::FixedUpdate: fixedWait.push_back(idx); return;
        case Yield::Kind::EndOfFrame: eofWait.push_back(idx); return;
        // The target is fixed when the wait begins: 0.5 seconds yielded at time 2.0 gives 2.5,
        // whatever the frame lengths.
        case Yield::Kind::Seconds: e.target = Time::timeAsDouble + e.wait.seconds; break;
        case Yield::Kind::Realtime: e.target = Time::realtimeAsDouble + e.wait.seconds; break;
        default: break;
    }
    updateWait.push_back(idx);
}

bool RoutineScheduler::ready(Entry& e) {
    // Forces at least one frame between steps: a zero-second wait yielded in frame 10 has already
    // met its target but resumes in frame 11 at the earliest.
    if (Time::frameCount <= e.yieldFrame) return false;
    constexpr double eps = 1e-6;
    switch (e.wait.kind) {
        case Yield::Kind::NextFrame: return true;
        case Yield::Kind::Seconds: return Time::timeAsDouble + eps >= e.target;
        case Yield::Kind::Realtime: return Time::realtimeAsDouble + eps >= e.target;
        case Yield::Kind::Until: return !e.wait.predicate || e.wait.predicate();
        case Yield::Kind::While: return !e.wait.predicate || !e.wait.predicate();
        case Yield::Kind::Routine: return !Running(e.wait.routine);
        case Yield::Kind::Async: return !e.wait.operation || e.wait.operation->isDone();
        default: return true;
    }
}

void RoutineScheduler::runList(std::vector<uint32_t>& list, bool checkReady) {
    if (list.empty()) return;
    std::vector<uint32_t> due;
    // Swapping the list out means a routine that waits again during this pass lands in the new
    // list and isn't stepped twice.
    due.swap(list);
    list.reserve(due.size());
    for (uint32_t idx : due) {
        Entry& e = *slots[idx];
        if (!e.live) continue;
        if (e.stopped || !ownerOk(e)) {
            release(idx);
            continue;
        }
        bool go = true;
        if (checkReady) {
            try {
                go = ready(e);
            } catch (const std::exception& ex) {
                Debug::LogError("Routine of " + ownerLabel(e) + " ended by an exception: " + ex.what());
                release(idx);
                continue;
            }
        }
        if (go) step(idx);
        else list.push_back(idx);
    }
}

// No ready test here, so several fixed passes within one frame can each step a waiting routine.
void RoutineScheduler::RunFixed() { runList(fixedWait, false); }
void RoutineScheduler::RunUpdate() { runList(updateWait, true); }
void RoutineScheduler::RunEndOfFrame() { runList(eofWait, false); }

void RoutineScheduler::Clear() {
    // Emptied before the releases, or an old index could step whichever routine reuses its slot.
    updateWait.clear();
    fixedWait.clear();
    eofWait.clear();
    for (size_t i = 1; i < slots.size(); ++i)
        if (slots[i]->live) release(static_cast<uint32_t>(i));
}

// ---------------------------------------------------------------- detached runner
namespace {
class RoutineRunner : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "RoutineRunner";
};
}  // namespace

RoutineHandle RunDetached(Coroutine routine) {
    SceneObject* go = SceneObject::Create("RoutineRunner");
    DontDestroyOnLoad(go);
    auto* runner = go->AddComponent<RoutineRunner>();
    // The callback holds a handle, not the raw pointer, since the object may be gone before the
    // routine ends.
    Handle<SceneObject> self = go;
    return World::Get().routines.Start(runner, std::move(routine), [self] { Destroy(self); });
}

}  // namespace nf
