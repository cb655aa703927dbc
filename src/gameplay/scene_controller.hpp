#pragma once
// Base of the screen controllers: the scene names the round leaves for, and the start-game
// routine that takes a chosen song into its play scene. The app shell puts its own routine
// in (asset packs, its loading screen); the default opens the loading screen and loads the
// mode's play scene.
#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/shell_port.hpp"
#include "foundation/song.hpp"

namespace nf {

class SceneController : public MonoBehaviour {
public:
    static inline const std::string SCENE_HOME = "Home";
    static inline const std::string SCENE_LEVEL_SELECT = "LevelSelect2";

    // prepare: the story modes' PrepareGameRoutine, else StartGameRoutine.
    using StartGameFn = std::function<void(const Song& song, GameMode mode, int difficulty, bool tryWeek, bool prepare)>;

    static void StartGame(const Song& song, GameMode mode, int difficulty, bool tryWeek, bool prepare) {
        if (startGame_) {
            startGame_(song, mode, difficulty, tryWeek, prepare);
            return;
        }
        // Without the shell's routine: the loading screen is up while the play scene loads.
        ShellPort::StartSceneLoading();
        SceneManager::LoadScene(LevelController::GetSceneGameName());
        ShellPort::EndSceneLoading();
    }
    static void SetStartGame(StartGameFn fn) { startGame_ = std::move(fn); }

private:
    static inline StartGameFn startGame_;
};

NF_REGISTER_RESET("gameplay.start_game_routine", [] { SceneController::SetStartGame(nullptr); });

}  // namespace nf
