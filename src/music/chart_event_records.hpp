#pragma once
// Chart event listeners as scene files declare them: the "noteEvents" and "events" lists of
// an EventHandler and the "listNoteEvents" list of a DataEventHandler.
//
//   {"eventType": "DATA_MUSIC_TRIGGER",          // name or number (GENERATE_NOTE 0, TOUCHED_NOTE 1,
//                                                //  DATA_MUSIC_TRIGGER 2, MISS_NOTE 3)
//    "delayTime": 0.5,
//    "onTrigger": [{"target": "Stage/Dad", "component": "AnimationTool", "method": "PlayAnim",
//                   "arg": "idle"}],             // scene-bound calls, as a button's onClick
//    "noteID": -1, "noteTag": "Hey--", "mustHitSection": true,
//    "eventName": "Play Animation", "eventData1": "hey", "eventData2": "",
//    "mappingEventData1": "hey", "mappingEventData2": "",
//    "triggerType": "Play_Animation",            // name or number
//    "ignoreGenerateNote": false}
//
// Every key may be left out. Defaults: eventType GENERATE_NOTE, delay 0, no calls, noteID 0,
// noteTag "" (null: no tag, which matches only events without one), mustHitSection false,
// empty texts, the mapping values = the event values, triggerType read from eventName with
// spaces as underscores (as for listeners made in code), ignoreGenerateNote false.
// A hook's call targets are found when it fires: "" is the object holding the list, else a
// path from the scene roots, else below the holder's nearest ancestor that has it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/handle.hpp"
#include "engine/ui/ui_event.hpp"
#include "music/chart_event.hpp"

namespace nf {

struct ChartListenerRecord {
    music::ChartEventType eventType = music::ChartEventType::GENERATE_NOTE;
    float delayTime = 0.0f;
    std::vector<PersistentCall> onTrigger;
    int noteID = 0;
    std::optional<std::string> noteTag = std::string();
    std::string eventName;
    std::string eventData1;
    std::string eventData2;
    std::optional<std::string> mappingEventData1;  // none: eventData1
    std::optional<std::string> mappingEventData2;  // none: eventData2
    bool mustHitSection = false;
    std::optional<music::TriggerType> triggerType;  // none: from eventName
    bool ignoreGenerateNote = false;
};

void to_json(nlohmann::json& j, const ChartListenerRecord& r);
// Throws (with the key) on a value of the wrong kind or an unknown enum name.
void from_json(const nlohmann::json& j, ChartListenerRecord& r);

// The run-time listener of a record; its hook runs the record's enabled calls with targets
// resolved from `holder` at the time it fires.
std::shared_ptr<music::NoteEventItem> MakeListener(const ChartListenerRecord& record, Handle<SceneObject> holder);

// Replaces in `list` the listeners built earlier from records (`built`, updated) by fresh
// ones for `records`, placed first in record order; listeners added by code stay after them.
template <class Item>
void RebuildSceneListeners(const std::vector<ChartListenerRecord>& records, Handle<SceneObject> holder,
                           std::vector<std::shared_ptr<Item>>& list, std::vector<std::shared_ptr<Item>>& built) {
    std::erase_if(list, [&](const std::shared_ptr<Item>& l) {
        for (const auto& b : built)
            if (b == l) return true;
        return false;
    });
    built.clear();
    for (const ChartListenerRecord& r : records) built.push_back(MakeListener(r, holder));
    list.insert(list.begin(), built.begin(), built.end());
}

}  // namespace nf
