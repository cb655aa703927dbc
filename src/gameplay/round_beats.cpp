// The stage's beats: its figures and tick objects hear the music clock's beat.
#include <algorithm>

#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"

namespace nf {

void GameController::AddTick(MapData* stage) {
    music::TickEvent* beat = GetBeatEvent();
    if (!stage || !beat) return;
    std::vector<Character*> figures;
    auto add = [&](Character* c) {
        if (c && std::find(figures.begin(), figures.end(), c) == figures.end()) figures.push_back(c);
    };
    add(stage->myPlayer.get());
    add(stage->opPlayer.get());
    for (auto& h : stage->myPlayers) add(h.get());
    for (auto& h : stage->opPlayers) add(h.get());
    // The companion last, unless it is the opponent too; its alternatives hear no beat.
    add(stage->companionPlayer.get());
    for (Character* c : figures) {
        Handle<Character> h = c;
        beatSubscriptions.emplace_back(stage, beat->Subscribe([h](int bpm) {
            if (Character* f = h.get()) f->Idle(bpm);
        }));
    }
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
    music::TickEvent* beat = GetBeatEvent();
    if (!stage) return;
    std::erase_if(beatSubscriptions, [&](const std::pair<Handle<MapData>, music::TickEvent::Id>& s) {
        if (s.first.get() != stage) return false;
        if (beat) beat->Unsubscribe(s.second);
        return true;
    });
    SceneObject* root = stage->gameObject();
    std::erase_if(listTick, [&](const Handle<SceneObject>& h) {
        if (!h || h.get() == root) return true;
        return std::any_of(stage->listTick.begin(), stage->listTick.end(),
                           [&](const Handle<SceneObject>& t) { return t.get() == h.get(); });
    });
}

}  // namespace nf
