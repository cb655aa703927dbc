/*
 * Turns the reasons a round cannot be played into sentences. One function examines a loaded chart
 * and answers with a text or with nothing; the others only format, so deciding that audio failed
 * or timed out is left to the caller. The small helpers build the quoted file names, and no state
 * is kept.
 */
#include "gameplay/round_failure.hpp"

#include <cstdio>

#include "music/level_data.hpp"
#include "foundation/song.hpp"

namespace nf::round_failure {

namespace {
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string ChartFile(const Song& song, int difficulty) { return music::ChartFileName(song, difficulty) + ".json"; }
std::string AudioFile(const Song& song) { return "MusicData/" + song.GetInstFileId() + ".mp3"; }
}  // namespace

std::optional<std::string> ChartProblem(const Song& song, const music::LevelData& chart, int difficulty,
                                        bool analysedSong) {
    // Tested before the analysed-song exemption, so an analysed song still fails when its chart
    // carries a read error.
    if (!chart.error.empty())
        return "the chart " + Quoted(ChartFile(song, difficulty)) + " of song " + Quoted(song.id) +
               " cannot be read: " + chart.error;
    if (analysedSong) return std::nullopt;
    bool playable = false;
    // A group with a negative noteId does not count as playable, so a chart made only of such
    // groups fails even when numNote is positive.
    chart.ForEachGroup([&](const music::ChartGroup& g) { playable = playable || g.noteId >= 0; });
    if (!playable || chart.numNote <= 0)
        return "the chart " + Quoted(ChartFile(song, difficulty)) + " of song " + Quoted(song.id) +
               " holds no playable note";
    return std::nullopt;
}

std::string AudioLoadFailed(const Song& song) {
    return "the audio " + Quoted(AudioFile(song)) + " of song " + Quoted(song.id) + " cannot be loaded";
}

std::string AudioLoadTimedOut(const Song& song) {
    char secs[16];
    // %g drops trailing zeros, so 20.0f reads as "20".
    std::snprintf(secs, sizeof secs, "%g", static_cast<double>(AUDIO_LOAD_TIMEOUT));
    return "the audio " + Quoted(AudioFile(song)) + " of song " + Quoted(song.id) + " did not load within " + secs +
           " s";
}

std::string NoSong() { return "the play context names no song to play (unknown song id)"; }

}  // namespace nf::round_failure
