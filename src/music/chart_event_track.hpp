#pragma once
// The chart event track of a round: timed events (camera zooms, animations, character
// changes, lyrics, shakes, scroll-speed changes) read from up to two event texts, fired
// through the chart event dispatcher as the music passes them.
//
// Event text version 1 is sectioned: "song"."notes"[] with "sectionNotes" entries
// [time ms, note id, name, value 1, value 2] and a section-wide "mustHitSection".
// Version 2 is flat: "song"."events"[] with [time ms, [[name, value 1, value 2], ...]].
//
// Each event fires once, in the first frame whose music time is strictly above its time;
// events due in the same frame fire in list order (all version 1 events first), not by
// time. Nothing un-fires an event, so a rewind does not repeat them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "music/chart_event.hpp"

namespace nf::music {

struct NoteEventData {
    int noteID = 0;
    std::string noteTag;
    std::string eventName;
    std::string eventData1;
    std::string eventData2;
    float time = 0.0f;
    bool mustHitSection = false;
    bool isFired = false;

    NoteEventData() = default;
    NoteEventData(int noteID_, std::string noteTag_, std::string eventName_, std::string eventData1_,
                  std::string eventData2_, float time_, bool mustHitSection_)
        : noteID(noteID_), noteTag(std::move(noteTag_)), eventName(std::move(eventName_)),
          eventData1(std::move(eventData1_)), eventData2(std::move(eventData2_)), time(time_),
          mustHitSection(mustHitSection_) {}
};

// A timed stage of the stage-switching mod loader: applies once the music time exceeds
// `time`. The stage object itself belongs to the loader.
struct TimingMap {
    float time = 0.0f;
    std::string mapId;
};

class ChartEventTrack {
public:
    bool isConvertEventV1ToV2 = false;
    std::vector<NoteEventData> listNoteEventsData;    // version 1, file order
    std::vector<NoteEventData> listNoteEventsDataV2;  // version 2, file order
    // The listeners this track brings; the round's loading appends them to the dispatcher.
    // The track fires nothing while this list is empty.
    std::vector<std::shared_ptr<NoteEventItem>> listNoteEvents;
    bool isShakePostion = true;
    bool isShakeRotation = false;
    bool isShakeScale = false;

    // Reads the texts that are present. A text that does not parse is logged (with its label
    // and the place) and ends the preparation (a broken version 1 text keeps the version 2
    // text from being read).
    void PrepareListNoteEvents(const std::optional<std::string>& v1Text,
                               const std::optional<std::string>& v2Text,
                               std::string_view v1Label = "version 1 text",
                               std::string_view v2Label = "version 2 text");

    // The frame step: fires every unfired event with musicTime > time through the
    // dispatcher as DATA_MUSIC_TRIGGER. Without a dispatcher or own listeners it waits
    // (nothing fired or marked). Returns the number fired.
    int FireDueEvents(float musicTime, EventHandler* dispatcher);

    // Marks as fired, without dispatching, every unfired event whose time is below t.
    void SkipEventToTime(float t);

private:
    int FireList(std::vector<NoteEventData>& list, size_t& firstUnfired, float musicTime,
                 EventHandler& dispatcher);
    // Leading fired events are passed over quickly; the scan itself keeps list order.
    size_t firstUnfired_[2] = {0, 0};
};

}  // namespace nf::music
