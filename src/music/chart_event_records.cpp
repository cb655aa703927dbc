/*
 * Converts listener records to and from JSON and builds run-time listeners from them. Reading
 * starts from a default record and overwrites only the keys present; writing leaves out unset
 * mapping values and trigger type, so a round trip keeps them unset. MakeListener lets the
 * listener's constructor derive those values first and then replaces the ones the record states
 * itself.
 */
#include "music/chart_event_records.hpp"

#include <array>
#include <stdexcept>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/ui_enum_json.hpp"

namespace nf {

namespace {

// The position is the number accepted in place of the name: TOUCHED_NOTE is 1, MISS_NOTE is 3.
// Reordering would change what the numbers in scene files mean.
constexpr std::array<std::string_view, 4> kEventTypeNames = {"GENERATE_NOTE", "TOUCHED_NOTE", "DATA_MUSIC_TRIGGER",
                                                             "MISS_NOTE"};
constexpr std::array<std::string_view, 7> kTriggerNames = {"None",   "Add_Camera_Zoom", "Play_Animation",
                                                           "Change_Character", "Lyric", "Screen_Shake",
                                                           "Change_Scroll_Speed"};

// A missing key leaves `out` untouched, which is how the defaults survive. A failed conversion is
// rethrown with the quoted key in front of the original message.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        it->get_to(out);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("\"") + key + "\": " + e.what());
    }
}

template <class E, size_t N>
void ReadEnum(const nlohmann::json& j, const char* key, E& out, const std::array<std::string_view, N>& names) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        ui_detail::EnumFromJson(*it, out, names);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("\"") + key + "\": " + e.what());
    }
}

}  // namespace

void to_json(nlohmann::json& j, const ChartListenerRecord& r) {
    j = nlohmann::json::object();
    ui_detail::EnumToJson(j["eventType"], r.eventType, kEventTypeNames);
    j["delayTime"] = r.delayTime;
    j["onTrigger"] = r.onTrigger;
    j["noteID"] = r.noteID;
    // Null is written out rather than omitted, because a missing key reads back as the empty tag,
    // not as no tag.
    j["noteTag"] = r.noteTag ? nlohmann::json(*r.noteTag) : nlohmann::json(nullptr);
    j["eventName"] = r.eventName;
    j["eventData1"] = r.eventData1;
    j["eventData2"] = r.eventData2;
    if (r.mappingEventData1) j["mappingEventData1"] = *r.mappingEventData1;
    if (r.mappingEventData2) j["mappingEventData2"] = *r.mappingEventData2;
    j["mustHitSection"] = r.mustHitSection;
    if (r.triggerType) ui_detail::EnumToJson(j["triggerType"], *r.triggerType, kTriggerNames);
    j["ignoreGenerateNote"] = r.ignoreGenerateNote;
}

void from_json(const nlohmann::json& j, ChartListenerRecord& r) {
    if (!j.is_object()) throw std::runtime_error("a chart event listener must be an object");
    // Drops whatever `r` held before. The noteTag read below relies on this too: it dereferences
    // the optional, which the default record fills with an empty text.
    r = ChartListenerRecord{};
    ReadEnum(j, "eventType", r.eventType, kEventTypeNames);
    Read(j, "delayTime", r.delayTime);
    Read(j, "onTrigger", r.onTrigger);
    Read(j, "noteID", r.noteID);
    if (auto it = j.find("noteTag"); it != j.end()) {
        if (it->is_null()) r.noteTag.reset();
        else Read(j, "noteTag", *r.noteTag);
    }
    Read(j, "eventName", r.eventName);
    Read(j, "eventData1", r.eventData1);
    Read(j, "eventData2", r.eventData2);
    // emplace() gives the optional a value before the read fills it, so it may run only when the
    // key exists; otherwise an absent key would become an explicit empty text.
    if (j.contains("mappingEventData1")) Read(j, "mappingEventData1", r.mappingEventData1.emplace());
    if (j.contains("mappingEventData2")) Read(j, "mappingEventData2", r.mappingEventData2.emplace());
    Read(j, "mustHitSection", r.mustHitSection);
    if (j.contains("triggerType")) ReadEnum(j, "triggerType", r.triggerType.emplace(), kTriggerNames);
    Read(j, "ignoreGenerateNote", r.ignoreGenerateNote);
}

std::shared_ptr<music::NoteEventItem> MakeListener(const ChartListenerRecord& r, Handle<SceneObject> holder) {
    auto item = std::make_shared<music::NoteEventItem>(r.noteID, r.noteTag, r.eventName, r.eventData1, r.eventData2,
                                                       r.mustHitSection, r.eventType);
    item->delayTime = r.delayTime;
    if (r.mappingEventData1) item->mappingEventData1 = *r.mappingEventData1;
    if (r.mappingEventData2) item->mappingEventData2 = *r.mappingEventData2;
    if (r.triggerType) item->triggerType = *r.triggerType;
    item->ignoreGenerateNote = r.ignoreGenerateNote;
    for (const PersistentCall& call : r.onTrigger) {
        // Disabled calls are dropped while building, so enabling one in the record takes effect
        // only when the listener is built again.
        if (!call.enabled) continue;
        // Captures a copy of the call and a handle to the holder, so the hook does not depend on
        // the record staying alive.
        item->onTrigger.AddListener([call, holder] {
            SceneObject* target = detail::ResolveCallTarget(call.target, holder.get());
            detail::RunPersistentCall(call, target, {});
        });
    }
    return item;
}

}  // namespace nf
