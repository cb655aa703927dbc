/*
 * Delivers beats by turning accumulated frame time into calls on the subscribed handlers. Start
 * subscribes the listed tickables and keeps their ids, which OnDestroy uses to remove them. Update
 * advances the clock and raises at most one tick per call, through RaiseTick and the event's
 * Raise. Handlers run inside that call, so the event postpones erasing entries until no raise is
 * running.
 */
#include "music/bpm_tick.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nf::music {

TickEvent::Id TickEvent::Subscribe(Handler handler) {
    Id id = nextId_++;
    entries_.push_back({id, std::move(handler), true});
    return id;
}

void TickEvent::Unsubscribe(Id id) {
    for (auto& e : entries_) {
        if (e.id == id && e.alive) {
            e.alive = false;
            dirty_ = true;
            break;
        }
    }
    // Erasing during a raise would shift the entries under its index loop, so until then the entry
    // is just marked dead and the outermost Raise erases it.
    if (raising_ == 0 && dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }
}

bool TickEvent::HasSubscribers() const { return Count() > 0; }

size_t TickEvent::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.alive; }));
}

void TickEvent::Raise(int bpm) {
    ++raising_;
    // Handlers added while raising wait for the next tick.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].alive) continue;
        Handler fn = entries_[i].fn;  // the entry may move if a handler subscribes
        fn(bpm);
    }
    --raising_;
    if (raising_ == 0 && dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }
}

BPMTick::~BPMTick() = default;

float BPMTick::TimePerBeat(int bpm) { return bpm > 0 ? 60.0f / static_cast<float>(bpm) : 0.0f; }

void BPMTick::Start() {
    for (const auto& weak : listTick) {
        if (weak.expired()) continue;
        tickableIds_.push_back(onTick.Subscribe([weak](int b) {
            if (auto t = weak.lock()) t->Tick(b);
        }));
    }
    timePerBeat = TimePerBeat(bpm);
}

void BPMTick::OnDestroy() {
    for (auto id : tickableIds_) onTick.Unsubscribe(id);
    tickableIds_.clear();
}

void BPMTick::Update(float deltaTime) {
    timePerBeat = TimePerBeat(bpm);
    elapsedTime += deltaTime;
    if (timePerBeat <= 0.0f) return;  // no tempo, no ticks
    if (elapsedTime > timePerBeat * static_cast<float>(beatCount)) {
        // Beats passed in a long frame merge into one tick. At 120 bpm a beat lasts 0.5 s: if
        // elapsedTime jumps to 1.7, beatCount becomes 4 and the next tick comes after 2.0 s.
        double next = std::trunc(static_cast<double>(elapsedTime) / timePerBeat) + 1.0;
        beatCount = next >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                             : static_cast<int>(next);
        RaiseTick(bpm);
    }
}

void BPMTick::RaiseTick(int tickBpm) {
    if (onTick.HasSubscribers()) onTick.Raise(tickBpm);
}

}  // namespace nf::music
