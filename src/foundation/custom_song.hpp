#pragma once
// The rules of a custom-song round (the player's own audio file) that need no scene:
// which stage it plays on, the song record it runs under, how long the analysis may take,
// and what the loading overlay shows.
//
// A custom round borrows a stage. The stage id comes from the in-use stage preference, or
// from a random catalogue song when none is chosen. The round must not run under that
// catalogue song's record: its start and end times would cut the player's clip, its high
// score would take the custom score and the round would clear its vocal flag. So the round
// gets a transient record of its own (MakeCustomSongRecord), which the play context holds
// beside the clip and the analysis until the custom round ends.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "foundation/song.hpp"

namespace nf {

inline constexpr const char* kInUseStageKey = "MAP-InUseCharacter";
inline constexpr const char* kDefaultStageId = "default-map";
// The score key (after the event prefix) under which every custom round keeps its best.
inline constexpr const char* kCustomSongScoreKey = "custom-song";
// The analyser's own time limit is one minute of work; the preparation gives up a little
// after that even when the analyser never says it is done.
inline constexpr float kCustomAnalysisTimeLimitSeconds = 75.0f;
// The analyser's publishing segment for a custom song, seconds of audio.
inline constexpr float kCustomAnalysisSegmentSeconds = 5.0f;

struct CustomStageChoice {
    std::string stageId;   // empty when no stage could be found (no songs at all)
    bool store = false;    // write stageId back to the in-use stage preference
};

// stored: the in-use stage preference (already defaulted to "default-map" when missing).
// randomSongId: the id of a random song of the current list, or nothing when it is empty.
CustomStageChoice ChooseCustomStage(std::string_view stored,
                                    const std::function<std::optional<std::string>()>& randomSongId);

// The record a custom round runs under: the stage song's look (its id names the stage,
// "maps/" + id, and its characters and speeds), the file's name as its title, no singer,
// no cut of the clip, no vocal track, open to play.
Song MakeCustomSongRecord(const Song& stageSong, std::string_view filePath);

// "song" for "/music/my song.mp3"; "Custom song" when the path has no file name.
std::string CustomSongTitle(std::string_view filePath);

// The loading overlay's text for a scene-load progress: the progress × 100 cut towards
// zero, then "%" (0.456 -> "45%", 0.999 -> "99%"). Out-of-range values are clamped.
std::string LoadProgressText(float progress);

// A file:// address for a local path, each segment percent-encoded.
std::string FileUrlFromPath(std::string_view absolutePath);

enum class CustomAnalysisStatus {
    Running,    // keep waiting
    Ready,      // done, with a result to hand on
    Failed,     // the analyser ended without a result (bad audio, its own limit, cancelled)
    TimedOut,   // it never reported done within the limit
};

// done: the analyser's done flag; state and hasResult: what it ended with.
CustomAnalysisStatus CheckCustomAnalysis(bool done, AnalysisState state, bool hasResult, float waitedSeconds,
                                         float limitSeconds = kCustomAnalysisTimeLimitSeconds);

}  // namespace nf
