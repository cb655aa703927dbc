#pragma once
// The play context: what the player is about to play or is playing, kept across scene
// changes. So far: the mode's song list with the current song, the session's scores, the
// event id that prefixes score and week-unlock keys, and the custom song (a player's own
// audio file with its analysis). The progression code grows this into the full context.
//
// A custom round borrows a catalogue song's stage but runs under a transient song record
// of its own (`customSong`): GetCurrentSong answers that record while the custom song is
// held, and AddScore keeps its score under its own key, so the borrowed song's times,
// high score and flags stay untouched.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "foundation/song.hpp"
#include "foundation/game_mode.hpp"

namespace nf {

enum class DifficultyMode { easy = 0, normal = 1, hard = 2 };

// "easy", "normal" or "hard".
const char* DifficultyName(DifficultyMode d);
inline const char* DifficultyName(int d) { return DifficultyName(static_cast<DifficultyMode>(d)); }

class LevelController {
public:
    std::vector<Song> listSong;  // the current mode's songs, in display order
    std::string eventId;         // empty in the standard modes

    GameMode gameMode = GameMode::FreePlay;
    int gameDifficultMode = 1;   // easy 0, normal 1, hard 2
    int currentSongId = 0;
    int currentWeek = 0;
    bool isTryWeek = false;
    int numRevival = 0;
    int currentScore = 0;
    int weekScore = 0;
    int lastScoredWeek = -1;
    bool isSelectPlayer1 = true;
    bool isSwapCharacter = false;   // the player plays the opponent's side this round
    bool needUpdateListSong = false;
    std::string mapPreloadId;       // id of the preloaded stage (cleared by the round)

    // The custom song: set exactly while a custom song is prepared or played.
    std::shared_ptr<const AnalysisResult> customSongData;
    AudioClipPtr customAudioClip;
    std::optional<Song> customSong;   // the round's own record while a custom song is held
    bool IsCustomSong() const { return customSongData != nullptr; }

    // The process-wide play context, or nullptr before one was created.
    static LevelController* ins() { return instance().get(); }
    static LevelController& Create() {
        instance() = std::make_unique<LevelController>();
        return *instance();
    }
    static void Destroy() { instance().reset(); }

    // A song of listSong drawn uniformly at random; currentSongId is not changed. Nothing
    // (with an error log) when the list is empty.
    std::optional<Song> SetRandomSong() const;
    // Records the mode and makes the song with levelId current (the first song, with the
    // error log "Can not find level id " + id, when it is not in the list); resets the
    // revival count and the session scores.
    void StartGame(GameMode mode, const std::string& levelId, bool tryWeek);
    // The custom record while a custom song is held, else the song at currentSongId (an
    // empty song when the index is out of range).
    Song GetCurrentSong() const;
    // Adds to the session score and saves the high score (a custom round under its own key).
    void AddScore(int score);
    // Drops the custom song: analysis, clip and record.
    void ResetCustomSong();

    // The round's way on: the song after the current one (nothing at the end of the list),
    // moving to it (revivals start again), one back, or the song to replay.
    std::optional<Song> GetNextSong() const;
    std::optional<Song> NextSong();
    bool PreviousSong();
    std::optional<Song> ReplaySong();
    // StoryMode or StoryModeNoteUp.
    bool IsStoryMode() const;
    // Story modes: the current song is the last of its week.
    bool IsClearWeek() const;
    // Story modes outside a try week.
    bool CanUnlockSong() const;
    void ClearWeek() {
        weekScore = 0;
        lastScoredWeek = -1;
    }
    // Booster items held for the round (the booster shop comes later: none yet).
    bool HasGhostTappingItem() const { return false; }
    bool HasLuckyStarBoostItem() const { return false; }

    // The play scene of the current mode.
    static std::string GetSceneGameName();

private:
    static std::unique_ptr<LevelController>& instance() {
        static std::unique_ptr<LevelController> p;
        return p;
    }
};

}  // namespace nf
