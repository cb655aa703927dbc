#include "music/beat_ticker.hpp"

namespace nf {

void BPMTick::Start() {
    // Each listed object's tickable is looked up again on every tick, so a listener that
    // was destroyed in the meantime is skipped.
    for (const auto& obj : listTick) {
        SceneObject* o = obj.get();
        if (!o || !o->GetComponent<music::ITickable>()) continue;
        Handle<SceneObject> target = obj;
        listIds_.push_back(onTick().Subscribe([target](int b) {
            if (SceneObject* t = target.get())
                if (auto* tick = t->GetComponent<music::ITickable>()) tick->Tick(b);
        }));
    }
    music::BPMTick& t = Ticker();
    t.timePerBeat = t.bpm > 0 ? 60.0f / static_cast<float>(t.bpm) : 0.0f;
}

void BPMTick::OnDestroy() {
    for (auto id : listIds_) onTick().Unsubscribe(id);
    listIds_.clear();
}

void BPMTick::Step() { Ticker().Update(Time::deltaTime); }

}  // namespace nf
