#pragma once
// The round's heads-up display and screens, as the round calls them. This base is the
// headless placeholder: it keeps what it was asked to show (the widgets come with the UI
// work and derive from it). It brings the round's tap areas in when the count-in ends.
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class GameController;

class GameUI : public MonoBehaviour {
public:
    enum class Screen { None, Result, WeekClear, Replay, GameOver, RoundError };

    virtual void UpdateScoreInfo();
    virtual void StartAnimation();
    virtual void EndAnimation();
    virtual void StartGameCount();
    virtual void ShowReplayScreen();
    virtual void ShowGameOverScreen(SceneObject* animator);
    virtual void ShowResultScreen();
    virtual void ShowWeekClearScreen();
    // The round cannot be played: the reason, and the way back to the menus.
    virtual void ShowRoundError(const std::string& reason);

    // What the placeholder shows: "score N - miss M", the open screen, the countdown calls.
    std::string textInfo;
    Screen screen = Screen::None;
    int countdowns = 0;
    bool hudShown = false;

    static void VisitFields(FieldVisitor&, GameUI&) {}
};

}  // namespace nf
