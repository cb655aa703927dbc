#include "gameplay/game_ui.hpp"

#include "gameplay/game_controller.hpp"

namespace nf {

void GameUI::UpdateScoreInfo() {
    GameController* gc = GameController::THIS.get();
    if (!gc) return;
    textInfo = "score " + std::to_string(gc->score) + " - miss " + std::to_string(gc->missCount);
}

void GameUI::StartAnimation() {
    hudShown = false;
    if (GameController* gc = GameController::THIS.get()) {
        if (gc->tTapArea) gc->tTapArea->gameObject()->SetActive(false);
        if (gc->tTapArea2) gc->tTapArea2->gameObject()->SetActive(false);
    }
}

void GameUI::EndAnimation() {
    hudShown = true;
    if (GameController* gc = GameController::THIS.get()) {
        if (gc->tTapArea) gc->tTapArea->gameObject()->SetActive(true);
        if (gc->tTapArea2) gc->tTapArea2->gameObject()->SetActive(true);
    }
}

void GameUI::StartGameCount() { ++countdowns; }
void GameUI::ShowReplayScreen() { screen = Screen::Replay; }
void GameUI::ShowGameOverScreen(SceneObject* /*animator*/) {
    screen = Screen::GameOver;
    hudShown = false;
}
void GameUI::ShowResultScreen() {
    screen = Screen::Result;
    hudShown = false;
}
void GameUI::ShowWeekClearScreen() { screen = Screen::WeekClear; }
void GameUI::ShowRoundError(const std::string& reason) {
    screen = Screen::RoundError;
    hudShown = false;
    textInfo = reason;
}

}  // namespace nf
