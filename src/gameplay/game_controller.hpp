#pragma once
// The round controller as the stage components reach it. So far: its state, the current
// round and its pre-game-over step; the round itself belongs to the gameplay code.
#include "engine/core/component.hpp"

namespace nf {

class GameController : public MonoBehaviour {
public:
    enum class GameState { PREPARING = 0, PLAYING = 1, PAUSE = 2, GAME_OVER = 3, PRE_GAME_OVER = 4, PAUSE_TUTORIAL = 5 };

    // The round of the play scene, or null.
    static inline Handle<GameController> THIS;

    GameState gameState = GameState::PREPARING;

    // The round enters its pre-game-over (revive offer or game over).
    virtual void PreGameOver() { gameState = GameState::PRE_GAME_OVER; }
};

}  // namespace nf
