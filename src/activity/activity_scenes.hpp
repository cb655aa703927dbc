#pragma once
// The scene moves of the activity screens. A scene name built from data (an event id, a
// stale id kept in the play context) is checked against the scenes the game has; an unknown
// one logs "Scene \"<name>\" is not in the game; opening ModeSelect2" and opens the mode
// select instead. The song start runs the app's start-game routine (filled by the play
// folder's registration); without one the play context starts the song and its play scene
// opens.
#include <functional>
#include <string>

#include "foundation/game_mode.hpp"
#include "foundation/song.hpp"

namespace nf {

class ActivityScenes {
public:
    static inline const std::string SCENE_MODE_SELECT = "ModeSelect2";
    static inline const std::string SCENE_CHALLENGE = "Challenge";
    static inline const std::string SCENE_GAME_CHALLENGE = "GameChallenge";

    // True when the game has a scene of that name and the name is safe (letters, digits,
    // '-' and '_').
    static bool IsKnownScene(const std::string& name);
    // Opens `name`, or the mode select when the game has no such scene. Returns the scene
    // that is opening ("" when none could).
    static std::string LoadScene(const std::string& name);

    using StartGameFn = std::function<void(const Song& song, GameMode mode, int difficulty, bool tryWeek)>;
    static void StartGameRoutine(const Song& song, GameMode mode, int difficulty, bool tryWeek);
    static void SetStartGameRoutine(StartGameFn fn);
};

}  // namespace nf
