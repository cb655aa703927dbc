#pragma once
// The round's heads-up display and the switcher between its screens: the pause panel, the two
// revive offers, game over, result and week clear. It keeps no game rules: the round decides
// when a screen opens; the screens' buttons (and the desktop keys, which press the button
// shown) call the handlers below. Screens are scene objects; each one missing is skipped.
// Other screens join through the panel list (AddPanel): the switcher hides them all when
// another screen opens.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

class GameController;

class GameUI : public MonoBehaviour {
public:
    enum class Screen { None, Pause, Result, WeekClear, Replay, ReplayAuto, GameOver, RoundError };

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

    // ---- handlers of the screens' buttons ----
    void OnPauseButtonClick();
    void OnPauseScreenPlayButtonClick();
    void OnPauseScreenExitButtonClick();
    void ShowAdsRewardToRevival();
    void OnBtnHomeClick();
    void OnBtnReplayClick();
    // What Enter presses on game over: Replay, or Unlock-and-replay when that one shows.
    void PressReplayShown();

    // Another screen of the round under the switcher (result extras, tutorial boxes, ...).
    void AddPanel(Handle<SceneObject> panel) { panels_.push_back(panel); }

    Handle<SceneObject> gPausePanel;
    Handle<SceneObject> gReplayScreen;
    Handle<SceneObject> gReplayAutoScreen;
    Handle<SceneObject> gGameResult;
    Handle<SceneObject> gGameOver;
    Handle<SceneObject> gWeekClear;

    // What the screen shows: "score N - miss M", the open screen, the countdown calls.
    std::string textInfo;
    Screen screen = Screen::None;
    int countdowns = 0;
    bool hudShown = false;

    static void VisitFields(FieldVisitor& v, GameUI& s) {
        v.field("gPausePanel", s.gPausePanel);
        v.field("gReplayScreen", s.gReplayScreen);
        v.field("gReplayAutoScreen", s.gReplayAutoScreen);
        v.field("gGameResult", s.gGameResult);
        v.field("gGameOver", s.gGameOver);
        v.field("gWeekClear", s.gWeekClear);
    }

protected:
    void Start() override;
    void Update() override;

private:
    // Shows one screen (or none) and hides every other one.
    void Open(Screen which);
    Handle<SceneObject> ObjectOf(Screen which) const;
    void HandleKeys();
    bool IsShown(Screen which) const;
    // The screen on top: the first shown, else None (playing, or nothing up).
    Screen Visible() const;
    Coroutine GoHomeRoutine();
    std::vector<Handle<SceneObject>> panels_;
    bool leaving_ = false;
};

}  // namespace nf
