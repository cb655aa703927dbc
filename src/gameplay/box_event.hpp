#pragma once
// `BoxEventHandler` events of the round (`onTouchBox`, `onMissOrWrongTapBox`): handlers add
// and remove themselves by id, also while the event is being raised.
#include <cstdint>
#include <functional>
#include <vector>

namespace nf {

class BoxBase;
using BoxEventHandler = std::function<void(BoxBase*)>;

class BoxEvent {
public:
    using Id = uint64_t;
    Id Subscribe(BoxEventHandler h) {
        entries_.push_back({next_, std::move(h)});
        return next_++;
    }
    void Unsubscribe(Id id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
    }
    bool HasSubscribers() const {
        for (auto& e : entries_)
            if (e.fn) return true;
        return false;
    }
    void Raise(BoxBase* box) {
        // Copy: a handler may subscribe or unsubscribe while we call.
        auto copy = entries_;
        for (auto& e : copy)
            if (e.fn && IsLive(e.id)) e.fn(box);
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }

private:
    struct Entry {
        Id id;
        BoxEventHandler fn;
    };
    bool IsLive(Id id) const {
        for (auto& e : entries_)
            if (e.id == id) return static_cast<bool>(e.fn);
        return false;
    }
    std::vector<Entry> entries_;
    Id next_ = 1;
};

}  // namespace nf
