#pragma once
// Beat ticks. `TickEvent` is a small multicast event with subscription ids (handlers may
// subscribe or unsubscribe while it is raised); `BPMTick` is the plain beat ticker that
// screens use on their own: driven by the frame time, it ticks on its first frame and then
// once per beat.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nf::music {

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick(int bpm) = 0;
};

class TickEvent {
public:
    using Handler = std::function<void(int bpm)>;
    using Id = uint64_t;

    Id Subscribe(Handler handler);
    void Unsubscribe(Id id);
    bool HasSubscribers() const;
    void Raise(int bpm);
    size_t Count() const;

private:
    struct Entry {
        Id id;
        Handler fn;
        bool alive;
    };
    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int raising_ = 0;
    bool dirty_ = false;
};

class BPMTick {
public:
    int bpm = 0;
    float timePerBeat = 0.0f;
    int beatCount = 0;
    float elapsedTime = 0.0f;
    TickEvent onTick;

    virtual ~BPMTick();

    // The listed tickables receive every tick from Start until OnDestroy. Tickables are
    // held weakly: one that is gone is skipped.
    std::vector<std::weak_ptr<ITickable>> listTick;

    // Subscribes the tickables and computes timePerBeat (0 while bpm is not above 0).
    void Start();
    void OnDestroy();
    // The plain ticker's frame step.
    void Update(float deltaTime);
    void RaiseTick(int tickBpm);

protected:
    static float TimePerBeat(int bpm);

private:
    std::vector<TickEvent::Id> tickableIds_;
};

}  // namespace nf::music
