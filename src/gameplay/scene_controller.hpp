#pragma once
// Base of every screen controller (home, mode select, song lists, the play controllers):
// the table of scene names, the scene change behind the loading overlay with the screen's
// triggers, two delays and the advert gate, and the start of a song (difficulty and mode
// recorded in the play context, the song's asset pack made present, the mode's play scene
// opened).
//
//   LoadScene(SceneController::SCENE_MODE_SELECT);          // one change per screen
//   StartCoroutine(StartGameRoutine(song, GameMode::StoryMode, 1, false));
//   StartGame(next, mode, difficulty, tryWeek, story);     // the round's next song
//
// Our choices where a plain reading would hurt the player:
// - A scene name that is not a scene of the game (a name carried by scene data, a stale
//   event id) logs, closes the overlay, tells the player and clears the one-shot guard: the
//   screen stays usable.
// - The advert gate and the pack wait are both bounded (kAdvertWaitSeconds,
//   kPackWaitSeconds): an advert or pack loader that never answers lets the change go on
//   (advert) or fails it like a missing pack (pack). A shown advert whose close never comes
//   holds the change kAdvertCloseSeconds at most, as on the round's ways out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "foundation/do_trigger.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/song.hpp"

namespace nf {

// The asset-pack loader as the song start sees it. The shell registers the real one; with
// none registered, a song that is not part of the application fails like a missing pack.
class ScenePackLoader {
public:
    virtual ~ScenePackLoader() = default;
    virtual void LoadPack(const Song& song) = 0;
    virtual bool isDone() const = 0;
    virtual std::string statusText() const = 0;
    virtual bool HasLoadedMap() const = 0;

    static ScenePackLoader* Get();
    static void Set(std::shared_ptr<ScenePackLoader> loader);   // null: none
};

class SceneController : public MonoBehaviour {
public:
    static inline const std::string SCENE_HOME = "Home";
    static inline const std::string SCENE_MODE_SELECT = "ModeSelect2";
    static inline const std::string SCENE_LEVEL_SELECT = "LevelSelect2";
    static inline const std::string SCENE_LEVEL_SELECT_TWO_VEXLER = "LevelSelectTwoVexler";
    static inline const std::string SCENE_GAME = "Game";
    static inline const std::string SCENE_GAME_NOTE_UP = "GameDownToUp";
    static inline const std::string SCENE_GAME_TWO_VEXLER = "GameTwoVexler";
    static inline const std::string SCENE_GAME_CHALLENGE = "GameChallenge";
    static inline const std::string SCENE_GAME_PAD_LEAPS = "PadLeapsGame";
    static inline const std::string SCENE_LEVEL_SELECT_PAD_LEAPS = "LevelSelectPadLeaps";
    static inline const std::string SCENE_LEVEL_SELECT_SHOTTING_GAME = "LevelSelectShottingGame";
    static inline const std::string SCENE_GAME_SHOTTING_GAME = "ShottingGame";
    static inline const std::string SCENE_CHALLENGE = "Challenge";
    static inline const std::string SCENE_LEVEL_SELECT_CHARACTER_TEST = "CharacterSelect";
    static inline const std::string SCENE_GAME_CHARACTER_TEST = "GameCharTestSimulator";

    static constexpr const char* kConfirmSound = "confirmMenu";
    static constexpr const char* kLaunchCountKey = "number_time_play_game";
    static constexpr const char* kPackFailToast = "Load asset fail, please try again!";
    static constexpr const char* kServerSongLog = "This song is load from server ";
    static constexpr float kAdvertWaitSeconds = 60.0f;
    // Seconds a change waits for a shown interstitial's close before it goes on without it.
    static constexpr float kAdvertCloseSeconds = 2.5f;
    static constexpr float kPackWaitSeconds = 300.0f;

    std::vector<Handle<DoTrigger>> listTrigger;
    float delayTimeBeforeLoading = 0.0f;
    float delayLoadingTime = 1.0f;
    bool isLoadingScene = false;
    std::shared_ptr<SceneLoadOperation> sceneLoadOperation;

    static void VisitFields(FieldVisitor& v, SceneController& self) {
        v.field("listTrigger", self.listTrigger);
        v.field("delayTimeBeforeLoading", self.delayTimeBeforeLoading);
        v.field("delayLoadingTime", self.delayLoadingTime);
    }

    // Starts the change to the named scene on this screen and returns at once.
    void LoadScene(const std::string& scene);
    // Loads the active scene again at once (no overlay, no delay, no advert).
    void ReloadScene();
    Coroutine StartGameRoutine(Song song, GameMode mod, int mode, bool isTryWeek);
    // The same, going on with the running week (PrepareStartGame instead of StartGame).
    Coroutine PrepareGameRoutine(Song song, GameMode mod, int mode, bool isTryWeek);

    // prepare: PrepareGameRoutine, else StartGameRoutine, run on this screen; a routine put
    // in with SetStartGame (tests, tools) runs in their place.
    using StartGameFn = std::function<void(const Song& song, GameMode mode, int difficulty, bool tryWeek, bool prepare)>;
    void StartGame(const Song& song, GameMode mode, int difficulty, bool tryWeek, bool prepare);
    static void SetStartGame(StartGameFn fn);

    void Awake() override { OnScreenCreated(); }

protected:
    // Refreshes the play context's song list when asked to (outside the play scene).
    virtual void OnScreenCreated();

private:
    Coroutine SceneChange(std::string scene);
    Coroutine BackgroundLoad(std::string scene);
    Coroutine SongStart(Song song, GameMode mod, int mode, bool isTryWeek, bool prepare);
    Coroutine AdvertGate();
    void FireTriggers();
    // A scene that cannot be opened: log, overlay closed, the player told, guard cleared.
    void StayOnScreen(const std::string& scene);
    void FailPack();
    static inline StartGameFn startGame_;
};

}  // namespace nf
