#pragma once
// Charts, event texts and song records from a composition, and the checks every written
// chart passes:
// - normal: the lead notes of both sides; easy: those on strong beats; hard: the normal
//   notes plus a chord mate on each phrase's first note and the drum fills;
// - a hold on every note the composer held; the lane the composer chose from the line;
//   "midi" on every group;
// - long keys only, JSON booleans, no text that the short-key expansion would change;
// - no empty segment, row or group, no bpm 0, and no two notes of one side on one lane
//   closer than the lane gap (MinLaneGapSeconds).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/composer.hpp"

namespace nf::tools {

// The event names the composer writes; a stage listens for each under this exact tag.
inline constexpr const char* kZoomEvent = "Add Camera Zoom";
inline constexpr const char* kShakeEvent = "Screen Shake";
inline constexpr const char* kChangeCharacterEvent = "Change Character";

// The chart's notes (lead, chord mates, fills) in chart order, with their lanes.
std::vector<NoteEvent> ChartNotes(const Composition& c, int difficulty);

nlohmann::json BuildChart(const Composition& c, int difficulty);
// Version 2 event text: a zoom at each section, a shake at each drop; a story week's last
// song changes the rival at its last drop.
nlohmann::json BuildEvents(const Composition& c, bool changesCharacter);
nlohmann::json BuildSongRecord(const Score& s);
// {"listSong": [...], "listNewSongsID": []} in the scores' order.
nlohmann::json BuildCatalogue(const std::vector<Score>& scores);

// The figure the rival of `week` turns into.
std::string AlternateRivalId(int week);

// Empty when the chart passes every rule above; else the first fault with its place.
std::string CheckChart(const nlohmann::json& chart, float laneGap);
// Empty when the text is unchanged by the chart reader's short-key expansion.
std::string CheckNoShortKeys(const std::string& text);

// The files of one song under the content folder.
struct SongFiles {
    std::filesystem::path audio, inst, voices;  // audio when not vocal; else inst and voices
    std::filesystem::path charts[3];            // easy, normal, hard
    std::filesystem::path events;
};
SongFiles FilesOf(const std::filesystem::path& content, const Score& s);

// Writes the charts and the event text (refusing any chart that fails its check) and, with
// `audio`, the rendered MP3s. Files whose bytes would not change are left untouched.
bool WriteSong(const std::filesystem::path& content, const Composition& c, bool changesCharacter, bool audio,
               std::string* error);

}  // namespace nf::tools
