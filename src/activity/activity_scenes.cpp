/*
 * Opens scenes by name and starts songs for the activity screens. Scene names pass one check
 * before loading, with the mode select as the fallback. A song start goes either to the installed
 * routine or to the level controller, not to both; the routine sits in one process-wide slot that
 * the registered reset empties.
 */
#include "activity/activity_scenes.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/shell_port.hpp"

namespace nf {

namespace {
ActivityScenes::StartGameFn& Routine() {
    static ActivityScenes::StartGameFn fn;
    return fn;
}

// The empty test is needed because all_of is true for an empty range. The unsigned char parameter
// keeps bytes above 127 from reaching isalnum as negative values, which is undefined.
bool SafeSceneName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}
}  // namespace

bool ActivityScenes::IsKnownScene(const std::string& name) { return SafeSceneName(name) && SceneManager::SceneExists(name); }

std::string ActivityScenes::LoadScene(const std::string& name) {
    std::string target = name;
    if (!IsKnownScene(name)) {
        Debug::LogError("Scene \"" + name + "\" is not in the game; opening " + SCENE_MODE_SELECT);
        target = SCENE_MODE_SELECT;
    }
    ShellPort::StartSceneLoading();
    return OpenSceneOrStay(target) ? target : "";
}

void ActivityScenes::StartGameRoutine(const Song& song, GameMode mode, int difficulty, bool tryWeek) {
    if (Routine()) {
        Routine()(song, mode, difficulty, tryWeek);
        return;
    }
    if (LevelController* lc = LevelController::ins()) {
        // StartGame is not passed the difficulty, so it is set on the controller first.
        lc->gameDifficultMode = difficulty;
        lc->StartGame(mode, song.id, tryWeek);
    }
    ShellPort::StartSceneLoading();
    LevelController::LoadPlayScene();
}

void ActivityScenes::SetStartGameRoutine(StartGameFn fn) { Routine() = std::move(fn); }

NF_REGISTER_RESET("activity.start_game_routine", [] { ActivityScenes::SetStartGameRoutine(nullptr); });

}  // namespace nf
