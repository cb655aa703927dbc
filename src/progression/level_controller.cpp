/*
 * Keeps the position in listSong together with the scores and revivals of the running game.
 * StartGame sets the position and clears the counters, and the next and previous calls then move
 * it within the list. currentSongId is an index, not a song id; while the list is empty,
 * requestedSongId stands in for it.
 */
#include "progression/level_controller.hpp"

namespace nf {

const char* DifficultyName(DifficultyMode d) {
    switch (d) {
        case DifficultyMode::easy: return "easy";
        case DifficultyMode::hard: return "hard";
        default: return "normal";
    }
}

void LevelController::StartGame(GameMode mode, const std::string& levelId, bool tryWeek) {
    gameMode = mode;
    currentSongId = 0;
    // An unknown level id leaves index 0, the first song; with duplicate ids the last match wins.
    for (size_t i = 0; i < listSong.size(); ++i)
        if (listSong[i].id == levelId) currentSongId = static_cast<int>(i);
    if (listSong.empty()) requestedSongId = levelId;
    isTryWeek = tryWeek;
    numRevival = 0;
    currentScore = 0;
    weekScore = 0;
}

Song LevelController::GetCurrentSong() const {
    if (currentSongId >= 0 && static_cast<size_t>(currentSongId) < listSong.size())
        return listSong[static_cast<size_t>(currentSongId)];
    // Without a valid index the caller still gets a song, built from the requested id alone.
    Song s;
    s.id = requestedSongId;
    s.fileId = requestedSongId;
    s.songName = requestedSongId;
    return s;
}

std::optional<Song> LevelController::GetNextSong() const {
    size_t next = static_cast<size_t>(currentSongId) + 1;
    // The sign needs its own test: -1 cast to size_t and increased by one wraps to 0, which would
    // pass as the first song.
    if (currentSongId < 0 || next >= listSong.size()) return std::nullopt;
    return listSong[next];
}

// At the end of the list the index stays put and nullopt is returned, yet the revivals are still
// cleared. PreviousSong at the first song changes nothing.
std::optional<Song> LevelController::NextSong() {
    auto next = GetNextSong();
    if (next) ++currentSongId;
    numRevival = 0;
    return next;
}

bool LevelController::PreviousSong() {
    if (currentSongId <= 0) return false;
    --currentSongId;
    numRevival = 0;
    return true;
}

std::optional<Song> LevelController::ReplaySong() {
    numRevival = 0;
    if (listSong.empty() && requestedSongId.empty()) return std::nullopt;
    return GetCurrentSong();
}

void LevelController::AddScore(int score) {
    currentScore += score;
    // weekScore adds up across the songs of a story week, since only StartGame clears it.
    if (IsStoryMode()) weekScore += score;
}

bool LevelController::IsStoryMode() const {
    return gameMode == GameMode::StoryMode || gameMode == GameMode::StoryModeNoteUp;
}

bool LevelController::IsClearWeek() const {
    if (!IsStoryMode()) return false;
    if (currentSongId < 0 || static_cast<size_t>(currentSongId) >= listSong.size()) return false;
    auto next = GetNextSong();
    // Clear means standing on the last song of a week. For songs of weeks 1, 1 and 2, index 0
    // gives false and index 1 gives true.
    return !next || next->week != listSong[static_cast<size_t>(currentSongId)].week;
}

bool LevelController::CanUnlockSong() const { return IsStoryMode() && !isTryWeek; }

std::string LevelController::GetSceneGameName() { return "Game"; }

}  // namespace nf
