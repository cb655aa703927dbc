#pragma once
// The beat ticker component: ticks at a fixed tempo for the objects of its tick list (a
// character preview ticking on its own), and the base of the round's music clock, which
// replaces its frame step with one on music time.
//
// Scene fields: "bpm" (int) and "listTick" (objects whose ITickable component receives
// every tick, subscribed when the ticker starts and unsubscribed when it is destroyed).
#include <vector>

#include "engine/core/engine.hpp"
#include "music/bpm_tick.hpp"

namespace nf {

class BPMTick : public MonoBehaviour {
public:
    std::vector<Handle<SceneObject>> listTick;

    // The ticker's state: bpm, timePerBeat, beatCount, elapsedTime and onTick.
    virtual music::BPMTick& Ticker() { return plain_; }
    const music::BPMTick& Ticker() const { return const_cast<BPMTick*>(this)->Ticker(); }
    int bpm() const { return Ticker().bpm; }
    void SetBpm(int value) { Ticker().bpm = value; }
    music::TickEvent& onTick() { return Ticker().onTick; }
    void RaiseTick(int tickBpm) { Ticker().RaiseTick(tickBpm); }

    static void VisitFields(FieldVisitor& v, BPMTick& self) {
        v.field("bpm", self.Ticker().bpm);
        v.field("listTick", self.listTick);
    }

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override { Step(); }
    // The frame step; the plain ticker counts the frame time.
    virtual void Step();

private:
    music::BPMTick plain_;
    std::vector<music::TickEvent::Id> listIds_;
};

}  // namespace nf
