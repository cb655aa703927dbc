#pragma once
// The level chart of one song at one difficulty, and its reader.
//
// A chart is JSON: song-wide values, then "track_1", a list of segments; a segment holds
// rows ("notes"), a row is the list of note groups due at one moment, and a group holds
// its sound notes ("notes", "extra_notes"). Charts may use two-character short keys,
// which are expanded over the whole text (values included) before parsing.
//
// The reader never fails outward: a problem is logged as an error naming the chart and the
// place (e.g. "Level/abc.json: track_1[2].notes[0]: a row of a segment is not a list") and
// leaves what was read before it (root values read so far, segments completed so far).
// The text goes through the engine's bounded JSON parser (its caps refuse deeper nesting
// and larger texts with a clear message).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::music {

struct Song;

struct ChartNote {
    float startTime = 0.0f;
    int id = 0;
    float vol = 0.0f;
    float length = 0.0f;
    int offsetTime = 0;
    float subSizeY = 0.0f;
    bool used = false;        // set when the note's row is handed out
    bool usedByTest = false;  // the same for the authoring tools' cursor

    ChartNote() = default;
    ChartNote(int id_, float vol_, float startTime_, float length_, int offsetTime_ = 0,
              float subSizeY_ = 0.0f)
        : startTime(startTime_), id(id_), vol(vol_), length(length_), offsetTime(offsetTime_),
          subSizeY(subSizeY_) {}

    void ClearUsed() { used = usedByTest = false; }
};

// One note group ("num", "note_id", "mustHitSection", "note_tag", "length", "size_y",
// "start_time", "speed", "notes", "extra_notes", "bpm", "midi").
// Bonus groups made by the music clock fill only speed, length, sizeY, extraNotes, notes
// and startTime; the rest keep these defaults.
struct ChartGroup {
    int num = 0;
    int noteId = 0;
    bool mustHitSection = false;
    std::string noteTag;  // compact JSON text of the value: a string keeps its quotes
    float length = 0.0f;
    float sizeY = 0.0f;
    float startTime = 0.0f;
    float speed = 0.0f;  // the segment's "speed"
    std::vector<ChartNote> notes;
    std::vector<ChartNote> extraNotes;
    int bpm = -1;  // -1 when missing or null
    int midi = 0;

    // The tag with every double quote removed, as every reader uses it.
    std::string PlainTag() const;
};

using ChartRow = std::vector<ChartGroup>;

struct ChartSegment {
    int startTime = 0;
    int endTime = 0;
    float speed = 0.0f;
    int offsetTime = 0;
    nlohmann::json segmentName;  // kept as the raw value
    std::vector<ChartRow> notes;
};

// Values of the game constants the reader needs.
struct ChartConfig {
    int defaultScoreStar1 = 10;  // DEFAULT_SCORE_STAR_1
    int defaultScoreStar2 = 20;  // DEFAULT_SCORE_STAR_2
    int defaultScoreStar3 = 1000;  // DEFAULT_SCORE_STAR_3
    float star1NoteFraction = 0.25f;  // STAR_1_NOTE_FRACTION
    float star2NoteFraction = 0.5f;   // STAR_2_NOTE_FRACTION
    float star3NoteFraction = 1.0f;   // STAR_3_NOTE_FRACTION
};

// Where a chart's text comes from, in this order: the stage's chart list (by difficulty),
// the persistent data folder ("<fileName>.json"), then the resource "Level/<fileName>"
// ("LevelCharacterTest/<fileName>" in the character-test mode).
struct ChartSource {
    const std::vector<std::string>* stageCharts = nullptr;  // the stage's charts by difficulty
    int difficulty = 1;                                      // 0 easy, 1 normal, 2 hard
    bool characterTestMode = false;
    // Loads a resource text by logical path ("Level/abc"); nullopt when there is none.
    // Unset: "<content>/<path>.json" under the content folder.
    std::function<std::optional<std::string>(const std::string& logicalPath)> loadResource;
};

// "easy" / "" / "hard" suffix rule: the song's chart file id, plus "-easy" or "-hard".
std::string ChartFileName(const Song& song, int difficulty);

// Expands the fifteen short keys ("a1" -> "singer", ... "q1" -> "note_tag") exactly as
// fifteen whole-text replacements in table order would, in one pass.
std::string ExpandShortKeys(std::string_view text);

class LevelData {
public:
    std::vector<ChartSegment> segments;
    int maxLength = 0;
    float speedOffset = 0.0f;
    int minLength = 0;
    int numNote = 0;
    int scoreStar1 = 0, scoreStar2 = 0, scoreStar3 = 0;
    int starThreshold1 = 0, starThreshold2 = 0, starThreshold3 = 0;
    int bpm = 0;
    std::optional<std::string> songName;
    std::optional<std::string> singer;
    std::string songId;
    float startTime = 0.0f;

    // Description of the failure that stopped the reader; empty when it read to the end.
    std::string error;

    LevelData() = default;
    // Reads the chart `fileName` of song `songId` from the first source that has it.
    LevelData(std::string songId, const std::string& fileName, const ChartSource& source,
              const ChartConfig& config = {});

    // Reads a chart from its text (short keys allowed); `label` names it in errors.
    static LevelData FromText(std::string songId, std::string_view text, const ChartConfig& config = {},
                              std::string_view label = "chart");

    // Every group of the chart, in segment and row order.
    template <typename Fn>
    void ForEachGroup(Fn&& fn) const {
        for (const auto& seg : segments)
            for (const auto& row : seg.notes)
                for (const auto& g : row) fn(g);
    }
    size_t RowCount() const;

private:
    void ReadText(std::string_view text, const ChartConfig& config, std::string_view label);
};

}  // namespace nf::music
