#include "foundation/level_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_static.hpp"
#include "foundation/custom_song.hpp"

namespace nf {

std::optional<Song> LevelController::SetRandomSong() const {
    if (listSong.empty()) {
        Debug::LogError("SetRandomSong: the song list is empty");
        return std::nullopt;
    }
    return listSong[size_t(Random::Range(0, int(listSong.size())))];
}

void LevelController::StartGame(GameMode mode, const std::string& levelId, bool tryWeek) {
    isTryWeek = tryWeek;
    numRevival = 0;
    gameMode = mode;
    currentSongId = 0;
    bool found = false;
    for (size_t i = 0; i < listSong.size(); ++i) {
        if (listSong[i].id == levelId) {
            currentSongId = int(i);
            found = true;
            break;
        }
    }
    if (!found) Debug::LogError("Can not find level id " + levelId);
    if (mode == GameMode::FreePlay && !listSong.empty()) currentWeek = listSong[size_t(currentSongId)].week;
    currentScore = 0;
    weekScore = 0;
    lastScoredWeek = -1;
}

Song LevelController::GetCurrentSong() const {
    if (customSongData && customSong) return *customSong;
    if (currentSongId < 0 || size_t(currentSongId) >= listSong.size()) return Song{};
    return listSong[size_t(currentSongId)];
}

void LevelController::AddScore(int score) {
    const Song song = GetCurrentSong();
    currentScore += score;
    if (song.week != lastScoredWeek) {
        weekScore = 0;
        lastScoredWeek = song.week;
    }
    const bool story = gameMode == GameMode::StoryMode || gameMode == GameMode::StoryModeNoteUp;
    if (IsCustomSong()) {
        // The stage's own song keeps its best; every custom round shares one key.
        GameStatic::saveHighScore(eventId + kCustomSongScoreKey, score);
    } else if (!story) {
        GameStatic::saveHighScore(eventId + song.id, score);
    } else {
        weekScore += score;
        GameStatic::saveHighScore(eventId + "mode-story", currentScore);
        GameStatic::saveHighScore(eventId + "week-" + std::to_string(lastScoredWeek), weekScore);
    }
}

void LevelController::ResetCustomSong() {
    customSongData.reset();
    customAudioClip.reset();
    customSong.reset();
}

const char* DifficultyName(DifficultyMode d) {
    switch (d) {
        case DifficultyMode::easy: return "easy";
        case DifficultyMode::hard: return "hard";
        default: return "normal";
    }
}

std::optional<Song> LevelController::GetNextSong() const {
    const size_t next = static_cast<size_t>(currentSongId) + 1;
    if (currentSongId < 0 || next >= listSong.size()) return std::nullopt;
    return listSong[next];
}

std::optional<Song> LevelController::NextSong() {
    auto next = GetNextSong();
    if (!next) return std::nullopt;
    ++currentSongId;
    numRevival = 0;
    return next;
}

bool LevelController::PreviousSong() {
    if (currentSongId <= 0 || listSong.empty()) return false;
    --currentSongId;
    numRevival = 0;
    return true;
}

std::optional<Song> LevelController::ReplaySong() {
    numRevival = 0;
    if (currentSongId < 0 || static_cast<size_t>(currentSongId) >= listSong.size()) return std::nullopt;
    return listSong[static_cast<size_t>(currentSongId)];
}

bool LevelController::IsStoryMode() const {
    return gameMode == GameMode::StoryMode || gameMode == GameMode::StoryModeNoteUp;
}

bool LevelController::IsClearWeek() const {
    if (!IsStoryMode() || currentSongId < 0 || static_cast<size_t>(currentSongId) >= listSong.size()) return false;
    auto next = GetNextSong();
    return !next || next->week != listSong[static_cast<size_t>(currentSongId)].week;
}

bool LevelController::CanUnlockSong() const { return IsStoryMode() && !isTryWeek; }

std::string LevelController::GetSceneGameName() {
    GameMode mode = ins() ? ins()->gameMode : GameMode::FreePlay;
    switch (mode) {
        case GameMode::PadLeapsFreePlay: return "PadLeapsGame";
        case GameMode::FreePlayShottingGame: return "ShottingGame";
        case GameMode::CharacterTest: return "GameCharTestSimulator";
        case GameMode::FreePlayNoteUp:
        case GameMode::StoryModeNoteUp: return "GameDownToUp";
        case GameMode::TwoVexler: return "GameTwoVexler";
        default: return "Game";
    }
}

}  // namespace nf
