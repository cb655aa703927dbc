/*
 * Turns the two event texts into lists of timed events and sends each event to the dispatcher once
 * the music time has passed it. Preparation fills the lists, the frame step scans them from a
 * per-list cursor, and skipping only sets fired marks, which the next scan respects. The cursor
 * and the marks belong together: a list that is refilled needs its cursor back at zero.
 */
#include "music/chart_event_track.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "foundation/json_values.hpp"

namespace nf::music {

using jsonv::Json;

namespace {

std::string TextOrEmpty(const Json* v) { return jsonv::Text(v).value_or(std::string()); }

// Element 2 of a version 1 entry as its JSON text without double quotes.
std::string UnquotedJsonText(const Json* v) {
    std::string text = jsonv::CompactText(v);
    std::string out;
    out.reserve(text.size());
    // Only the quote characters go: the JSON text "Hey--" with its quotes gives Hey--, while a
    // backslash from an escape stays.
    for (char c : text)
        if (c != '"') out.push_back(c);
    return out;
}

// Returns null when "song" or the list is missing or the list is not an array; the caller then
// ends with an empty event list and logs nothing.
const Json* SongList(const Json& root, const char* key) {
    const Json* song = jsonv::Member(root, "song");
    if (song == nullptr) return nullptr;
    const Json* list = jsonv::Member(*song, key);
    return (list != nullptr && list->is_array()) ? list : nullptr;
}

}  // namespace

void ChartEventTrack::PrepareListNoteEvents(const std::optional<std::string>& v1Text,
                                            const std::optional<std::string>& v2Text, std::string_view v1Label,
                                            std::string_view v2Label) {
    if (v1Text) {
        listNoteEventsData.clear();
        // The cursor only moves forward during play, so it must restart with the list: left at 10,
        // it would hide the first ten new events.
        firstUnfired_[0] = 0;
        nf::json::ParseFailure failure;
        std::optional<Json> parsed = nf::json::ParseBounded<Json>(*v1Text, failure);
        if (!parsed) {
            nf::Debug::LogError("Chart events: " + std::string(v1Label) + ": " + failure.Message());
            return;
        }
        const Json& root = *parsed;
        if (const Json* sections = SongList(root, "notes")) {
            for (const auto& section : *sections) {
                const Json* entries = jsonv::Member(section, "sectionNotes");
                if (entries == nullptr || !entries->is_array() || entries->empty()) continue;
                const bool mustHit = jsonv::BoolAt(section, "mustHitSection");
                for (const auto& e : *entries) {
                    // File times are milliseconds and music time is seconds: 1500 becomes 1.5.
                    const float time = jsonv::Float(jsonv::Element(e, 0)) / 1000.0f;
                    const int noteId = jsonv::Int(jsonv::Element(e, 1));
                    const Json* e2 = jsonv::Element(e, 2);
                    const Json* e3 = jsonv::Element(e, 3);
                    const Json* e4 = jsonv::Element(e, 4);
                    std::string name = TextOrEmpty(e2), d1 = TextOrEmpty(e3), d2 = TextOrEmpty(e4);
                    // With conversion on, the tag takes the version 2 form, so the same listeners
                    // can match both: "Play Animation", "hey" and an empty second value give "Play
                    // Animation-hey-". Otherwise the tag is element 2 alone.
                    std::string tag = isConvertEventV1ToV2 ? name + "-" + d1 + "-" + d2 : UnquotedJsonText(e2);
                    listNoteEventsData.emplace_back(noteId, std::move(tag), std::move(name), std::move(d1),
                                                    std::move(d2), time, mustHit);
                }
            }
        }
    }
    if (v2Text) {
        listNoteEventsDataV2.clear();
        firstUnfired_[1] = 0;
        nf::json::ParseFailure failure;
        std::optional<Json> parsed = nf::json::ParseBounded<Json>(*v2Text, failure);
        if (!parsed) {
            nf::Debug::LogError("Chart events: " + std::string(v2Label) + ": " + failure.Message());
            return;
        }
        const Json& root = *parsed;
        if (const Json* events = SongList(root, "events")) {
            for (const auto& e : *events) {
                const float time = jsonv::Float(jsonv::Element(e, 0)) / 1000.0f;
                const Json* subs = jsonv::Element(e, 1);
                if (subs == nullptr || !subs->is_array()) continue;
                // Each inner entry becomes its own event with the shared time, so one timed entry
                // holding two inner entries adds two events.
                for (const auto& sub : *subs) {
                    std::string name = TextOrEmpty(jsonv::Element(sub, 0));
                    std::string d1 = TextOrEmpty(jsonv::Element(sub, 1));
                    std::string d2 = TextOrEmpty(jsonv::Element(sub, 2));
                    std::string tag = name + "-" + d1 + "-" + d2;
                    // Version 2 entries carry no note id or section flag, so every event gets -1
                    // and true; listeners meant for them have to match these values.
                    listNoteEventsDataV2.emplace_back(-1, std::move(tag), std::move(name), std::move(d1),
                                                      std::move(d2), time, true);
                }
            }
        }
    }
}

// Events stand in file order, not time order, so the scan cannot stop at the first one still
// ahead. With times 5, 2, 8 and music time 3, only the second fires and the cursor stays at 0; at
// 6 the first fires, and the next call moves the cursor to 2.
int ChartEventTrack::FireList(std::vector<NoteEventData>& list, size_t& firstUnfired, float musicTime,
                              EventHandler& dispatcher) {
    int fired = 0;
    while (firstUnfired < list.size() && list[firstUnfired].isFired) ++firstUnfired;
    for (size_t i = firstUnfired; i < list.size(); ++i) {
        NoteEventData& e = list[i];
        if (e.isFired || !(musicTime > e.time)) continue;
        // Marked before the dispatch: an event fires at most once, even if its handling fails.
        e.isFired = true;
        ++fired;
        Json data = Json::object();
        // Event name and values are not sent separately; the dispatcher sees them only as far as
        // the tag contains them.
        data["note_id"] = e.noteID;
        data["note_tag"] = e.noteTag;
        data["mustHitSection"] = e.mustHitSection;
        dispatcher.HandleEvent(ChartEventType::DATA_MUSIC_TRIGGER, data);
    }
    return fired;
}

int ChartEventTrack::FireDueEvents(float musicTime, EventHandler* dispatcher) {
    // Returning before the scan keeps due events unmarked, so they still fire once a dispatcher
    // and listeners are there.
    if (dispatcher == nullptr || listNoteEvents.empty()) return 0;
    int fired = FireList(listNoteEventsData, firstUnfired_[0], musicTime, *dispatcher);
    fired += FireList(listNoteEventsDataV2, firstUnfired_[1], musicTime, *dispatcher);
    return fired;
}

// An event exactly at t is kept and fires when the music time goes above t. The cursors need no
// change, as the next scan steps over the marked events.
void ChartEventTrack::SkipEventToTime(float t) {
    for (auto* list : {&listNoteEventsData, &listNoteEventsDataV2})
        for (auto& e : *list)
            if (!e.isFired && e.time < t) e.isFired = true;
}

}  // namespace nf::music
