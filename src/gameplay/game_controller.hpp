#pragma once
// The round controller as the stage components reach it. So far: its state and its
// pre-game-over step; the round itself belongs to the gameplay code, which derives from
// this class and sets itself as the current round when its scene starts.
#include "engine/core/component.hpp"

namespace nf {

enum class GameState : int { PREPARING = 0, PLAYING, PAUSE, GAME_OVER, PRE_GAME_OVER, PAUSE_TUTORIAL };

class GameController : public MonoBehaviour {
public:
    GameState state = GameState::PREPARING;

    // The round enters its pre-game-over (revive offer or game over).
    virtual void PreGameOver() { state = GameState::PRE_GAME_OVER; }

    // The round of the play scene (the player data store's round controller), or nullptr.
    static GameController* current() { return Current().get(); }
    static void SetCurrent(GameController* round) { Current() = round; }

private:
    static Handle<GameController>& Current() {
        static Handle<GameController> h;
        return h;
    }
};

}  // namespace nf
