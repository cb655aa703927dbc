/*
 * Ties the chart event dispatcher and the chart event track to scene objects. On waking, each
 * component registers itself as the current one and turns its scene records into listeners. From
 * then on the track component passes the round's music time to the track each frame; the track
 * fires due events into the dispatcher, and matched listeners reach the round.
 */
#include "music/chart_event_components.hpp"

#include "engine/anim/named_ops.hpp"
#include "music/music_controller.hpp"
#include "music/round_link.hpp"

namespace nf {

// The handle is looked up on each call, so a hook that outlives its component does nothing.
std::function<void()> NamedHook(Handle<Component> target, std::string operation, OpArg arg) {
    return [target, operation = std::move(operation), arg = std::move(arg)] {
        if (Component* c = target.get()) NamedOperations<Component>::Invoke(*c, operation, arg);
    };
}

// ---- EventHandler ----

void EventHandler::Awake() {
    CurrentSlot<EventHandler>::Set(this);
    RebuildSceneListeners(sceneNoteEvents, Handle<SceneObject>(gameObject()), dispatcher_.noteEvents, builtNoteEvents_);
    RebuildSceneListeners(sceneEvents, Handle<SceneObject>(gameObject()), dispatcher_.events, builtEvents_);
    // Chart actions go to whatever round is current when they are performed.
    dispatcher_.roundHandler = [](music::NoteEventItem& listener) {
        if (auto* round = CurrentRound::GetAs<IChartEventRound>()) round->HandleEvent(listener);
    };
}

// ---- DataEventHandler ----

void DataEventHandler::Awake() {
    CurrentSlot<DataEventHandler>::Set(this);
    RebuildSceneListeners(sceneListNoteEvents, Handle<SceneObject>(gameObject()), track_.listNoteEvents, built_);
}

void DataEventHandler::PrepareListNoteEvents() {
    std::optional<std::string> v1, v2;
    std::string v1Label = "version 1 text", v2Label = "version 2 text";
    // Without an asset the optional stays unset, and the track then leaves that version's event
    // list as it was.
    if (auto a = asset.shared()) {
        v1 = a->text;
        v1Label += " " + a->name;
    }
    if (auto a = eventJsonV2.shared()) {
        v2 = a->text;
        v2Label += " " + a->name;
    }
    track_.PrepareListNoteEvents(v1, v2, v1Label, v2Label);
}

void DataEventHandler::Update() {
    IMusicRound* round = CurrentRound::Get();
    EventHandler* dispatcher = EventHandler::ins();
    // Events passed while the round, dispatcher or controller is missing stay unfired and go out
    // in the first frame that has all three.
    if (!round || !dispatcher) return;
    MusicController* mc = round->GetMusicController();
    if (!mc) return;
    track_.FireDueEvents(mc->GetCurrentTimePlay(), &dispatcher->dispatcher());
}

}  // namespace nf
