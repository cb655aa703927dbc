#pragma once
// The chart event dispatcher: connects note happenings (a note about to be generated, a
// note touched, a note missed, a chart event whose time has come) to the configured
// listeners. The first listener that matches the event's kind, note id, tag and side
// reacts; the answer tells the source whether the listener took the note over.
//
// Listeners are shared records: the scene's list and the chart event track's list are
// appended to `noteEvents`, and a delayed reaction keeps its listener alive.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::music {

enum class ChartEventType { GENERATE_NOTE = 0, TOUCHED_NOTE = 1, DATA_MUSIC_TRIGGER = 2, MISS_NOTE = 3 };

enum class TriggerType {
    None = 0,
    Add_Camera_Zoom = 1,
    Play_Animation = 2,
    Change_Character = 3,
    Lyric = 4,
    Screen_Shake = 5,
    Change_Scroll_Speed = 6,
};

// The value named exactly `name` (case-sensitive); None for any other text.
TriggerType TriggerTypeFromName(std::string_view name);

// Callbacks without arguments, configured on the scene.
struct EventHook {
    std::vector<std::function<void()>> callbacks;
    void AddListener(std::function<void()> fn) { callbacks.push_back(std::move(fn)); }
    void Invoke() const;
};

struct EventItem {
    ChartEventType eventType = ChartEventType::GENERATE_NOTE;
    EventHook onTrigger;
    float delayTime = 0.0f;  // 0 or less reacts at once

    virtual ~EventItem() = default;
};

struct NoteEventItem : EventItem {
    int noteID = 0;
    std::optional<std::string> noteTag;  // absent matches only an event without a tag
    std::string eventName;
    std::string eventData1;
    std::string eventData2;
    std::string mappingEventData1;
    std::string mappingEventData2;
    bool mustHitSection = false;
    TriggerType triggerType = TriggerType::None;
    bool ignoreGenerateNote = false;

    NoteEventItem() = default;
    // Copies the two values into the mapping values and reads the trigger type from the
    // name with spaces as underscores.
    NoteEventItem(int noteID, std::optional<std::string> noteTag, std::string eventName,
                  std::string eventData1, std::string eventData2, bool mustHitSection,
                  ChartEventType eventType);
};

// What an event says about its note.
struct NoteEventKey {
    int noteId = 0;
    std::optional<std::string> noteTag;
    bool mustHitSection = false;
};

// Reads "note_id" (int), "note_tag" (text) and "mustHitSection" (bool) leniently.
NoteEventKey NoteEventKeyFromJson(const nlohmann::json& data);
nlohmann::json NoteEventKeyToJson(const NoteEventKey& key);

class EventHandler {
public:
    static constexpr int ID_FOR_ALL_NOTE = -2;

    std::vector<std::shared_ptr<EventItem>> events;          // appended to, never searched
    std::vector<std::shared_ptr<NoteEventItem>> noteEvents;  // searched in order

    // The current round's chart action handler. The round layer binds it to whatever
    // round is current when it is called; unset (or a round that is gone) drops the event.
    std::function<void(NoteEventItem& listener)> roundHandler;

    bool HandleEvent(ChartEventType kind, const nlohmann::json& data);
    bool HandleEvent(ChartEventType kind, const NoteEventKey& key);
    NoteEventItem* GetEvent(ChartEventType kind, const nlohmann::json& data) const;
    NoteEventItem* GetEvent(ChartEventType kind, const NoteEventKey& key) const;
    // Hands the listener to the current round.
    void HandleEvent(NoteEventItem& listener);

    void AppendNoteEventListener(const std::vector<std::shared_ptr<NoteEventItem>>& list);
    void AppendEventListener(const std::vector<std::shared_ptr<EventItem>>& list);
    void SampleEvent();

    // Two-player and shooting rounds: tagged touch and miss listeners become listeners
    // that keep their notes from being generated.
    void MakeTaggedNotesUngenerated();

    // Delayed reactions count game time: the owner calls this once per frame with the
    // scaled frame time. CancelDelayed drops them (the dispatcher's object went away).
    void Update(float gameDeltaTime);
    void CancelDelayed();
    size_t PendingDelayed() const { return delayed_.size(); }

private:
    std::shared_ptr<NoteEventItem> Find(ChartEventType kind, const NoteEventKey& key) const;
    void Schedule(float delay, std::function<void()> action);

    struct Delayed {
        float remaining;
        std::function<void()> action;
    };
    std::vector<Delayed> delayed_;
};

}  // namespace nf::music
