#pragma once
// What keeps a round from being played, in words for the player and the run's outcome: a
// chart that cannot be read or holds no playable note, song audio that cannot be loaded, or
// audio that does not answer at all. The round ends on these through its error path.
#include <optional>
#include <string>

namespace nf {

namespace music {
struct Song;
class LevelData;
}  // namespace music
using music::Song;

namespace round_failure {

// Game seconds the round waits for the song's audio before it gives up on it.
inline constexpr float AUDIO_LOAD_TIMEOUT = 20.0f;

// Why the chart of `song` cannot be played (read error, or no playable note), or nothing.
// Songs analysed at run time spawn from their onsets and need no chart notes.
std::optional<std::string> ChartProblem(const Song& song, const music::LevelData& chart, int difficulty,
                                        bool analysedSong);

// The song's audio could not be loaded (missing, broken, not a file).
std::string AudioLoadFailed(const Song& song);

// The song's audio gave no answer within AUDIO_LOAD_TIMEOUT.
std::string AudioLoadTimedOut(const Song& song);

// The play context names no song (an unknown id).
std::string NoSong();

}  // namespace round_failure
}  // namespace nf
