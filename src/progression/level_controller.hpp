#pragma once
// The play context: what the round, the music components and the foundation stores read of
// the player's choice (mode, difficulty, song, character swap, custom song) and what the
// round hands back (score, revivals). The song-list and week screens grow it further.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "music/song.hpp"
#include "progression/game_mode.hpp"

namespace nf {

enum class DifficultyMode { easy = 0, normal = 1, hard = 2 };

const char* DifficultyName(DifficultyMode d);
inline const char* DifficultyName(int d) { return DifficultyName(static_cast<DifficultyMode>(d)); }

class LevelController {
public:
    std::vector<Song> listSong;  // the current mode's songs, in display order
    std::string eventId;         // empty in the standard modes

    GameMode gameMode = GameMode::FreePlay;
    int gameDifficultMode = 1;      // easy 0, normal 1, hard 2 (DifficultyMode)
    int currentSongId = 0;  // index of the current song in listSong
    int numRevival = 0;
    bool isSwapCharacter = false;   // the player plays the opponent's side this round
    bool isSelectPlayer1 = true;
    bool isTryWeek = false;
    int currentScore = 0;
    int weekScore = 0;
    int currentWeek = 0;
    bool needUpdateListSong = false;
    std::string mapPreloadId;

    // The custom song: set exactly while a custom song is prepared or played.
    std::shared_ptr<const AnalysisResult> customSongData;
    AudioClipPtr customAudioClip;
    bool IsCustomSong() const { return customSongData != nullptr; }

    // The process-wide play context, or nullptr before one was created.
    static LevelController* ins() { return instance().get(); }
    static LevelController& Create() {
        instance() = std::make_unique<LevelController>();
        return *instance();
    }
    static void Destroy() { instance().reset(); }

    // Records the mode, makes the song with `levelId` current (the first one when the id is
    // not in the list), the try-week flag, and zeroes revivals and scores.
    void StartGame(GameMode mode, const std::string& levelId, bool tryWeek);
    // The current song; a song of that id alone when the list is empty or the index is out
    // of range (an empty song when there is nothing at all).
    Song GetCurrentSong() const;
    std::optional<Song> GetNextSong() const;
    std::optional<Song> NextSong();
    bool PreviousSong();
    std::optional<Song> ReplaySong();
    void AddScore(int score);
    bool IsStoryMode() const;
    bool IsClearWeek() const;
    bool CanUnlockSong() const;
    void ClearWeek() { weekScore = 0; }
    void ResetCustomSong() {
        customSongData.reset();
        customAudioClip.reset();
    }
    bool HasGhostTappingItem() const { return false; }
    bool HasLuckyStarBoostItem() const { return false; }
    // The play scene of the current mode ("Game" for every mode built so far).
    static std::string GetSceneGameName();

    // The song id asked for on the command line, when no list holds it.
    std::string requestedSongId;

private:
    static std::unique_ptr<LevelController>& instance() {
        static std::unique_ptr<LevelController> p;
        return p;
    }
};

}  // namespace nf
