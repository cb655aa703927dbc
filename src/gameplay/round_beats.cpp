// The stage's beats: its figures and tick objects hear the music clock's beat.
#include <algorithm>

#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"

namespace nf {

void GameController::AddTick(MapData* stage) {
    music::TickEvent* beat = GetBeatEvent();
    if (!stage || !beat) return;
    // Each figure idles on the beat once, through its stage (which also moves the listening
    // along when a figure is changed). The companion's alternatives idle only once they are
    // brought in.
    Character* me = stage->myPlayer.get();
    Character* op = stage->opPlayer.get();
    stage->ListenToBeat(me);
    stage->ListenToBeat(op);
    for (const auto& h : stage->myPlayers) stage->ListenToBeat(h.get());
    for (const auto& h : stage->opPlayers) stage->ListenToBeat(h.get());
    stage->ListenToBeat(stage->companionPlayer.get());
    listTick.emplace_back(stage->gameObject());
    for (auto& o : stage->listTick)
        if (o) listTick.push_back(o);
    if (listTickSubscription == 0) {
        Handle<GameController> self = this;
        listTickSubscription = beat->Subscribe([self](int bpm) {
            GameController* gc = self.get();
            if (!gc) return;
            const std::vector<Handle<SceneObject>> objects = gc->listTick;  // a tick may change the list
            for (const Handle<SceneObject>& o : objects) {
                SceneObject* obj = o.get();
                if (!obj) continue;
                for (Component* c : obj->GetComponents<Component>())
                    if (auto* t = dynamic_cast<music::ITickable*>(c); t && !dynamic_cast<Character*>(c)) t->Tick(bpm);
            }
        });
    }
}

void GameController::RemoveTick(MapData* stage) {
    if (!stage) return;
    stage->StopListeningAll();
    SceneObject* root = stage->gameObject();
    std::erase_if(listTick, [&](const Handle<SceneObject>& h) {
        if (!h || h.get() == root) return true;
        return std::any_of(stage->listTick.begin(), stage->listTick.end(),
                           [&](const Handle<SceneObject>& t) { return t.get() == h.get(); });
    });
}

}  // namespace nf
