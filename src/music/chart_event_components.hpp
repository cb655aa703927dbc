#pragma once
// The chart event components of a round.
//
// EventHandler: the chart event dispatcher of the scene (music::EventHandler inside). The
// last one created is EventHandler::ins(). Chart events whose listener matched are handed to
// the current round's IChartEventRound::HandleEvent (dropped when there is no round).
// Delayed reactions count game time and are dropped when the object goes inactive.
//
// Both take their listeners from the scene file (chart_event_records.hpp): EventHandler's
// "noteEvents" (searched) and "events" (kept), DataEventHandler's "listNoteEvents" (handed to
// the dispatcher by the round's loading). They are built when the component wakes; listeners
// added by code come after them.
//
// DataEventHandler: the round's chart event track (music::ChartEventTrack inside). Reads its
// event texts ("asset": version 1, "eventJsonV2": version 2, logical content paths) when it
// starts, and each frame while a round and a dispatcher exist fires the events the music
// time has passed. The last one created is DataEventHandler::ins().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/current_slot.hpp"
#include "engine/anim/animator_model.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/resources.hpp"
#include "music/chart_event.hpp"
#include "music/chart_event_records.hpp"
#include "music/chart_event_track.hpp"

namespace nf {

// What the dispatcher hands a chart event to: the round's chart actions.
class IChartEventRound {
public:
    virtual ~IChartEventRound() = default;
    virtual void HandleEvent(music::NoteEventItem& listener) = 0;
};

// A hook callback that calls a named operation on a component while it lives (scene hooks
// call the animation tool's operations this way).
std::function<void()> NamedHook(Handle<Component> target, std::string operation, OpArg arg = {});

class EventHandler : public MonoBehaviour {
public:
    static constexpr int ID_FOR_ALL_NOTE = music::EventHandler::ID_FOR_ALL_NOTE;

    // The last created dispatcher, or nullptr.
    static EventHandler* ins() { return CurrentSlot<EventHandler>::Get(); }

    music::EventHandler& dispatcher() { return dispatcher_; }
    std::vector<std::shared_ptr<music::NoteEventItem>>& noteEvents() { return dispatcher_.noteEvents; }

    bool HandleEvent(music::ChartEventType kind, const nlohmann::json& data) { return dispatcher_.HandleEvent(kind, data); }
    music::NoteEventItem* GetEvent(music::ChartEventType kind, const nlohmann::json& data) const {
        return dispatcher_.GetEvent(kind, data);
    }
    void HandleEvent(music::NoteEventItem& listener) { dispatcher_.HandleEvent(listener); }
    void AppendNoteEventListener(const std::vector<std::shared_ptr<music::NoteEventItem>>& list) {
        dispatcher_.AppendNoteEventListener(list);
    }
    void AppendEventListener(const std::vector<std::shared_ptr<music::EventItem>>& list) {
        dispatcher_.AppendEventListener(list);
    }
    void SampleEvent() { dispatcher_.SampleEvent(); }

    // The listeners the scene declares.
    std::vector<ChartListenerRecord> sceneNoteEvents;
    std::vector<ChartListenerRecord> sceneEvents;

    static void VisitFields(FieldVisitor& v, EventHandler& self) {
        v.field("noteEvents", self.sceneNoteEvents);
        v.field("events", self.sceneEvents);
    }

protected:
    void Awake() override;
    void OnDisable() override { dispatcher_.CancelDelayed(); }
    void Update() override { dispatcher_.Update(Time::deltaTime); }

private:
    music::EventHandler dispatcher_;
    std::vector<std::shared_ptr<music::NoteEventItem>> builtNoteEvents_;
    std::vector<std::shared_ptr<music::EventItem>> builtEvents_;
};

class DataEventHandler : public MonoBehaviour {
public:
    AssetRef<TextAsset> asset;        // version 1 event text
    AssetRef<TextAsset> eventJsonV2;  // version 2 event text
    std::vector<ChartListenerRecord> sceneListNoteEvents;  // the listeners the scene declares
    Handle<EventHandler> eventHandler;                     // the scene's dispatcher (for the scene's reference)

    static DataEventHandler* ins() { return CurrentSlot<DataEventHandler>::Get(); }

    music::ChartEventTrack& track() { return track_; }
    std::vector<std::shared_ptr<music::NoteEventItem>>& listNoteEvents() { return track_.listNoteEvents; }
    bool isShakePostion() const { return track_.isShakePostion; }
    bool isShakeRotation() const { return track_.isShakeRotation; }
    bool isShakeScale() const { return track_.isShakeScale; }

    static void VisitFields(FieldVisitor& v, DataEventHandler& self) {
        v.field("asset", self.asset);
        v.field("eventJsonV2", self.eventJsonV2);
        v.field("isConvertEventV1ToV2", self.track_.isConvertEventV1ToV2);
        v.field("listNoteEvents", self.sceneListNoteEvents);
        v.field("eventHandler", self.eventHandler);
        v.field("isShakePostion", self.track_.isShakePostion);
        v.field("isShakeRotation", self.track_.isShakeRotation);
        v.field("isShakeScale", self.track_.isShakeScale);
    }

    void PrepareListNoteEvents();
    void SkipEventToTime(float t) { track_.SkipEventToTime(t); }

protected:
    void Awake() override;
    void Start() override { PrepareListNoteEvents(); }
    void Update() override;

private:
    music::ChartEventTrack track_;
    std::vector<std::shared_ptr<music::NoteEventItem>> built_;
};

}  // namespace nf
