/*
 * Matches note and chart happenings to listener records and runs their reactions. A key, given
 * directly or read from JSON, goes through Find, and the first matching record has its callbacks
 * invoked or, for DATA_MUSIC_TRIGGER, is passed to roundHandler. A positive delayTime puts the
 * reaction in a queue that Update counts down, so delayed reactions run only while the owner keeps
 * calling it. Append listeners before calling MakeTaggedNotesUngenerated, which rewrites only the
 * records present at that moment.
 */
#include "music/chart_event.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "foundation/json_values.hpp"

namespace nf::music {

TriggerType TriggerTypeFromName(std::string_view name) {
    static constexpr std::pair<const char*, TriggerType> kNames[] = {
        {"None", TriggerType::None},
        {"Add_Camera_Zoom", TriggerType::Add_Camera_Zoom},
        {"Play_Animation", TriggerType::Play_Animation},
        {"Change_Character", TriggerType::Change_Character},
        {"Lyric", TriggerType::Lyric},
        {"Screen_Shake", TriggerType::Screen_Shake},
        {"Change_Scroll_Speed", TriggerType::Change_Scroll_Speed},
    };
    for (const auto& [n, t] : kNames)
        if (name == n) return t;
    return TriggerType::None;
}

void EventHook::Invoke() const {
    // A callback may add callbacks: call the ones present when the hook fired.
    const size_t n = callbacks.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the function alive while it runs, since an added callback can reallocate
        // the list. Empty entries are skipped because calling one throws.
        auto fn = callbacks[i];
        if (fn) fn();
    }
}

NoteEventItem::NoteEventItem(int noteID_, std::optional<std::string> noteTag_, std::string eventName_,
                             std::string eventData1_, std::string eventData2_, bool mustHitSection_,
                             ChartEventType eventType_)
    : noteID(noteID_),
      noteTag(std::move(noteTag_)),
      eventName(std::move(eventName_)),
      eventData1(std::move(eventData1_)),
      eventData2(std::move(eventData2_)),
      mappingEventData1(eventData1),
      mappingEventData2(eventData2),
      mustHitSection(mustHitSection_) {
    // A base class member can't go in the initializer list, so it is set here. The mapping values
    // above copy the members, not the parameters, which have already been moved from.
    eventType = eventType_;
    // "Screen Shake" is looked up as "Screen_Shake", while eventName keeps its spaces.
    std::string name = eventName;
    for (char& c : name)
        if (c == ' ') c = '_';
    triggerType = TriggerTypeFromName(name);
}

NoteEventKey NoteEventKeyFromJson(const nlohmann::json& data) {
    NoteEventKey key;
    key.noteId = jsonv::IntAt(data, "note_id");
    key.noteTag = jsonv::TextAt(data, "note_tag");
    key.mustHitSection = jsonv::BoolAt(data, "mustHitSection");
    return key;
}

nlohmann::json NoteEventKeyToJson(const NoteEventKey& key) {
    nlohmann::json j = nlohmann::json::object();
    j["note_id"] = key.noteId;
    if (key.noteTag) j["note_tag"] = *key.noteTag;
    j["mustHitSection"] = key.mustHitSection;
    return j;
}

NoteEventItem* EventHandler::GetEvent(ChartEventType kind, const NoteEventKey& key) const {
    return Find(kind, key).get();
}

std::shared_ptr<NoteEventItem> EventHandler::Find(ChartEventType kind, const NoteEventKey& key) const {
    switch (kind) {
        case ChartEventType::GENERATE_NOTE:
        case ChartEventType::TOUCHED_NOTE:
        case ChartEventType::DATA_MUSIC_TRIGGER:
        case ChartEventType::MISS_NOTE:
            break;
        default:
            return nullptr;
    }
    for (const auto& item : noteEvents) {
        if (!item || item->eventType != kind) continue;
        // ID_FOR_ALL_NOTE frees only the id; tag and side must still match. List order decides
        // ties: a listener with id -2 placed before one for note 7 takes note 7 when both share
        // kind, tag and side.
        if (item->noteID != ID_FOR_ALL_NOTE && item->noteID != key.noteId) continue;
        if (item->noteTag != key.noteTag) continue;
        if (item->mustHitSection != key.mustHitSection) continue;
        return item;
    }
    return nullptr;
}

NoteEventItem* EventHandler::GetEvent(ChartEventType kind, const nlohmann::json& data) const {
    return GetEvent(kind, NoteEventKeyFromJson(data));
}

bool EventHandler::HandleEvent(ChartEventType kind, const nlohmann::json& data) {
    return HandleEvent(kind, NoteEventKeyFromJson(data));
}

bool EventHandler::HandleEvent(ChartEventType kind, const NoteEventKey& key) {
    // Shared, so a delayed reaction keeps its listener whatever happens to the lists.
    std::shared_ptr<NoteEventItem> listener = Find(kind, key);
    if (!listener) return false;
    const float d = listener->delayTime;
    if (kind == ChartEventType::DATA_MUSIC_TRIGGER) {
        if (d > 0.0f) {
            Schedule(d, [this, listener] { HandleEvent(*listener); });
        } else {
            HandleEvent(*listener);
        }
        return true;
    }
    if (d > 0.0f) {
        Schedule(d, [listener] { listener->onTrigger.Invoke(); });
    } else {
        listener->onTrigger.Invoke();
    }
    // The answer doesn't wait for a delayed reaction. For GENERATE_NOTE it is the listener's flag,
    // so a matched listener can react and still return false, the same answer as no match.
    return kind == ChartEventType::GENERATE_NOTE ? listener->ignoreGenerateNote : true;
}

void EventHandler::HandleEvent(NoteEventItem& listener) {
    if (roundHandler) roundHandler(listener);
}

void EventHandler::AppendNoteEventListener(const std::vector<std::shared_ptr<NoteEventItem>>& list) {
    noteEvents.insert(noteEvents.end(), list.begin(), list.end());
}

void EventHandler::AppendEventListener(const std::vector<std::shared_ptr<EventItem>>& list) {
    events.insert(events.end(), list.begin(), list.end());
}

void EventHandler::SampleEvent() { nf::Debug::Log("Trigger Sample Event"); }

void EventHandler::MakeTaggedNotesUngenerated() {
    for (auto& item : noteEvents) {
        if (!item) continue;
        bool touchOrMiss = item->eventType == ChartEventType::TOUCHED_NOTE ||
                           item->eventType == ChartEventType::MISS_NOTE;
        if (touchOrMiss && item->noteTag && !item->noteTag->empty()) {
            // From here the record no longer answers touches or misses: its callbacks run when the
            // note is about to be generated. The records are shared, so other holders see the
            // change.
            item->eventType = ChartEventType::GENERATE_NOTE;
            item->ignoreGenerateNote = true;
        }
    }
}

void EventHandler::Schedule(float delay, std::function<void()> action) {
    delayed_.push_back({delay, std::move(action)});
}

void EventHandler::Update(float gameDeltaTime) {
    if (delayed_.empty()) return;
    // Take the due reactions out first: a reaction may schedule more.
    std::vector<std::function<void()>> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        it->remaining -= gameDeltaTime;
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(it->action));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    // Due reactions run in the order they were scheduled, not by time left: with delays 0.2 then
    // 0.1 and a 0.25 s frame, the 0.2 one runs first. CancelDelayed called from a reaction doesn't
    // stop the rest of this batch.
    for (auto& fn : due) fn();
}

void EventHandler::CancelDelayed() { delayed_.clear(); }

}  // namespace nf::music
