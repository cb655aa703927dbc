#pragma once
// Base of the screen controllers: the scene names the round leaves for. The app shell grows
// it (loading screens, start-game routines); the round only needs the names so far.
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class SceneController : public MonoBehaviour {
public:
    static inline const std::string SCENE_HOME = "Home";
    static inline const std::string SCENE_LEVEL_SELECT = "LevelSelect";
};

}  // namespace nf
