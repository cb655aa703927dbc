#pragma once
// The shell's screen controllers share this base: a guarded scene change that refuses a
// name that is no scene, and the start of a song (with its week pack when the song is not
// part of the application).
#include <memory>
#include <string>

#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/song.hpp"
#include "gameplay/scene_controller.hpp"

namespace nf {

class ShellSceneController : public SceneController {
public:
    static inline const std::string SCENE_MODE_SELECT = "ModeSelect2";
    static inline const std::string SCENE_CHARACTER_SELECT = "CharacterSelect";

    std::shared_ptr<SceneLoadOperation> sceneLoadOperation;

    // Plays "clickText", shows the loading overlay and switches to the scene. A name that is
    // no scene is logged and refused: the screen stays as it is and the guard is cleared.
    // A second call while a change is under way does nothing.
    bool LoadScene(const std::string& name);
    // Records the song in the play context and opens the mode's game scene; a song that is
    // not part of the application loads its week pack first (status on the overlay); a
    // failed pack ends in a toast and the current screen reloaded.
    Coroutine StartGameRoutine(Song song, GameMode mode, int difficulty, bool isTryWeek);

    // Plays a menu sound effect by name and logs "Sound <name>".
    static void PlayMenuSound(const std::string& name);

    bool isChangingScene() const { return changingScene_; }

private:
    bool changingScene_ = false;
};

}  // namespace nf
