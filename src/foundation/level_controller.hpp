#pragma once
// The play context: one long-lived object that records what the player is about to play or
// is playing, across scene changes. Menus and song cells start a session through it
// (StartGame), the play scene of every mode reads it (the scene never receives parameters),
// and the round's end asks it for the next song, the replay song and the unlock rules.
//
// The song lists:
//   - songData holds the catalogue as stored; its weeks are never rewritten.
//   - orderedSongList is songData in the configured week order with the weeks renumbered
//     0, 1, 2, ... (PrepareListSong). It is rebuilt from the stored weeks every time, so
//     applying the same order twice (the remote-values event may come more than once) gives
//     the same list.
//   - listSong is the current mode's list (UpdateListSong), copies of those records.
//
// Progress and high scores live in the preferences (level_progress.cpp); everything else
// here lives for the run only. Keys carry eventId as a prefix ("" in the standard modes).
//
// A custom round borrows a catalogue song's stage but runs under a transient song record
// of its own (`customSong`): GetCurrentSong answers that record while the custom song is
// held, and AddScore keeps its score under its own key, so the borrowed song's times,
// high score and flags stay untouched.
//
// Safety: an empty database, an empty week or an index out of range never index a list:
// the operations that need a song log and answer nothing (or the empty song); an unknown
// level id logs "Can not find level id " + id and plays the first song.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "foundation/song.hpp"
#include "foundation/character_config.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/play_context.hpp"

namespace nf {

class SceneObject;
class MonoBehaviour;

// "easy", "normal" or "hard".
const char* DifficultyName(DifficultyMode d);
inline const char* DifficultyName(int d) { return DifficultyName(static_cast<DifficultyMode>(d)); }

class LevelController : public IPlayContext {
public:
    // Built-in resources read when the context is created.
    static constexpr const char* kCharacterConfigResource = "CharacterConfig";
    static constexpr const char* kCharacterTestSongsResource = "MusicData/SongDataCharacterTest";
    static constexpr float kStagePreloadDelaySeconds = 1.0f;
    static constexpr const char* kUnknownLevelLog = "Can not find level id ";

    // --- fields, in the order the screens know them --------------------------------------
    nf::SongData songData;                              // the catalogue, weeks as stored
    std::shared_ptr<CharacterConfig> characterConfig;   // null when the resource is missing
    std::shared_ptr<nf::SongData> songDataCharacterTest;  // null when the resource is missing
    nf::SongData eventSongData;                             // the live event's list and eventData
    std::vector<Song> listSong;                         // the current mode's songs, in display order
    std::vector<Song> orderedSongList;                  // songData in week order, weeks renumbered
    int currentSongId = 0;
    GameMode gameMode = GameMode::FreePlay;
    int gameDifficultMode = 1;   // DifficultyMode: easy 0, normal 1, hard 2
    int currentScore = 0;
    int currentWeek = 0;
    bool isSwapCharacter = false;   // the player plays the opponent's side this round
    // The custom song: set exactly while a custom song is prepared or played.
    std::shared_ptr<const AnalysisResult> customSongData;
    AudioClipPtr customAudioClip;
    std::optional<Song> customSong;   // the round's own record while a custom song is held
    std::string eventId;              // empty in the standard modes
    int numRevival = 0;
    Handle<SceneObject> mapPreload;   // preloaded stage template of the current week's first song
    std::string mapPreloadId;         // id of the preloaded stage (cleared by the round)
    int weekScore = 0;
    int lastScoredWeek = -1;
    bool isTryWeek = false;
    bool needUpdateListSong = false;
    bool isSelectPlayer1 = true;
    int currentCharacterIndex = 0;
    RoutineHandle mapPreloadRoutine;

    bool IsCustomSong() const { return customSongData != nullptr; }
    bool IsTryWeek() const { return isTryWeek; }
    const nf::SongData& SongData() const { return songData; }

    // --- the instance ---------------------------------------------------------------------
    // The process-wide play context, or nullptr before one was created.
    static LevelController* ins() { return instance().get(); }
    // A fresh context over an empty database (tests and tools set songData afterwards).
    static LevelController& Create();
    // The first creation in the game: the catalogue, the built-in character resources, the
    // week order and the default difficulty.
    static LevelController& Create(nf::SongData catalogue);
    static void Destroy();

    // What the music components read of the context (IPlayContext; Create fills the slot).
    const std::vector<Song>& Songs() const override { return listSong; }
    const std::string& EventId() const override { return eventId; }
    GameMode Mode() const override { return gameMode; }
    int Difficulty() const override { return gameDifficultMode; }
    bool IsSwapCharacter() const override { return isSwapCharacter; }
    void MarkSongListChanged() override { needUpdateListSong = true; }
    std::shared_ptr<const AnalysisResult> CustomSongData() const override { return customSongData; }
    AudioClipPtr CustomAudioClip() const override { return customAudioClip; }

    // A later scene's copy of the context that carries an event list hands it over.
    void AdoptEventSongData(nf::SongData event);
    // The remote values were applied to the constants: order the weeks again and take the
    // configured default difficulty.
    void OnRemoteConfigLoad();
    // gameDifficultMode = DGDMODE (clamped to easy..hard with a log).
    void ResetDifficulty();

    // --- song lists (level_song_list.cpp) ------------------------------------------------
    void SetGameMode(GameMode mode);
    void PrepareListSong();
    void UpdateListSong();
    // Songs of listSong in that week, in list order (a new list; empty when none).
    std::vector<Song> GetWeekSong(int week) const;
    std::vector<Song> GetWeekSong(const std::string& weekId) const;
    std::optional<Song> GetSong(const std::string& id) const;
    // "weekId:songId,songId..." replaces that week's songs ("all" replaces the list). A text
    // without ':' or naming a week the list does not hold leaves the list, with a log.
    // Returns whether the list changed.
    bool ChangeListSongWeek(const std::string& text);

    // --- sessions -------------------------------------------------------------------------
    void StartGame(GameMode mode, const std::string& levelId, bool tryWeek);
    void PrepareStartGame(GameMode mode, const std::string& levelId, bool tryWeek);
    // The custom record while a custom song is held, else the song at currentSongId (an
    // empty song when the index is out of range).
    Song GetCurrentSong() const;
    bool HasCurrentSong() const;
    std::optional<Song> GetNextSong() const;
    std::optional<Song> NextSong();
    std::optional<Song> PreviousSong();
    std::optional<Song> ReplaySong();
    // A song of listSong drawn uniformly at random; currentSongId is not changed. Nothing
    // (with an error log) when the list is empty.
    std::optional<Song> SetRandomSong() const;
    bool IsStoryMode() const { return IsStoryGameMode(gameMode); }

    // The play scene of the current mode ("Game" without a context).
    static std::string GetSceneGameName();
    // The menu a round of the current mode returns to. Never the event id: an event round
    // goes back to the home screen that holds the event's screen.
    static std::string GetSceneMenuName();
    // Opens the current mode's play scene. A scene that is not built logs, closes the
    // loading overlay and tells the player; the caller stays where it is. Returns whether
    // the scene change started.
    static bool LoadPlayScene();

    // Preloads the stage of the current week's first song; `owner` runs the routine.
    void LoadMapData(MonoBehaviour& owner, bool isPlayBgMusic, std::function<void(bool)> cb);
    // Plays the preloaded stage's music when the week selector is up (set by that screen).
    static inline std::function<void(SceneObject* stage)> playStageMusic;

    // Tools: jump to a week's first song, a song id, an index, the next index.
    static void ChangeWeek(int week);
    static void ChangeLevelId(const std::string& id);
    static void ChangeLevel(int index);
    static void NextLevel();

    // --- progress, scores and unlock rules (level_progress.cpp) ---------------------------
    static int GetCurrentWeekUnlock();
    static void SetCurrentWeekUnlock(int week);
    static void UnlockWeek(int week) { SetCurrentWeekUnlock(week); }
    void AddScore(int score);
    void ClearWeek() {
        weekScore = 0;
        lastScoredWeek = -1;
    }
    bool IsClearWeek() const;
    bool CanUnlockNextWeek() const;
    bool CanUnlockSong() const;
    // -1 (with a log) when listSong is empty.
    int GetMaxWeekLocal() const;
    int GetMaxWeek() const;
    int GetWeekBannerIndex() const;
    // The story list (orderedSongList without the free-play-only songs), whatever the mode:
    // the mode locks count their weeks in it.
    std::vector<Song> StorySongs() const;
    // GetMaxWeek over the story list; -1 plus the banner weeks when it is empty.
    int GetStoryMaxWeek() const;
    std::vector<std::string> GetListWeekName() const;
    std::string GetSongIdKey(const std::string& songId) const;
    void EnterEventMode();
    void QuitEventMode();
    // Drops the custom song: analysis, clip and record.
    void ResetCustomSong();
    void UnlockCharacterDefault();
    // The character under test; nothing when there is no roster or the index is outside it.
    std::optional<CharacterData> GetCurrentCharacter() const;
    bool HasGhostTappingItem() const;
    bool HasLuckyStarBoostItem() const;

    // The number of promotional banner weeks shown after the story weeks (the banner list
    // sets it when it loads; none until then).
    static inline std::function<int()> bannerWeekCount;

private:
    static std::unique_ptr<LevelController>& instance();
    int IndexOfSong(const std::string& id, std::optional<int> week) const;
    bool ValidIndex(int index) const { return index >= 0 && static_cast<size_t>(index) < listSong.size(); }
};

}  // namespace nf
