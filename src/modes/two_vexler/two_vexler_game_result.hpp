#pragma once
// The panel that ends a two-player round: the winner line, then the two player panels one
// after the other (icon, tag, share, accuracy and perfect percentage), then the buttons:
// replay, or unlock-and-replay (a rewarded advert first) while the song's two-player mode is
// still locked. Also the round's result record, which always reads as a two-player round.
#include <string>

#include "activity/round_result_record.hpp"
#include "engine/core/engine.hpp"
#include "modes/two_vexler/two_player_result.hpp"

namespace nf {

class TwoVexlerRoundResultRecord : public RoundResultRecord {
public:
    RoundGameMode GetGameMode() const override { return RoundGameMode::TwoVexler; }
};

class TwoVexlerGameResult : public MonoBehaviour {
public:
    static constexpr const char* kCheerSound = "cheeringppl";
    static constexpr const char* kStepSound = "clickText";
    static constexpr const char* kPanelFormat = "Health: %.2f\nAcc: %.2f%%\nPerfect: %.2f%%";

    Handle<SceneObject> firstPlayerContainer, secondPlayerContainer, buttonContainer;
    Handle<SceneObject> firstPlayerGameInformation, secondPlayerGameInformation, gameResult;
    Handle<SceneObject> firstPlayerIcon, secondPlayerIcon, title;
    Handle<SceneObject> btnReplay, btnUnlockAndReplay;
    Handle<SceneObject> txtFirstPlayerTag, txtSecondPlayerTag;
    float animTime = 0.5f;

    // What the panel shows (kept also without text objects).
    std::string gameResultText, firstPlayerText, secondPlayerText, firstTag, secondTag;
    std::string firstIconSprite, secondIconSprite;
    bool firstIconGrey = false, secondIconGrey = false;
    bool cheered = false;
    int revealStep = 0;   // 0 hidden .. 4 buttons shown

    static void VisitFields(FieldVisitor& v, TwoVexlerGameResult& s);

    void Show(const ITwoVexlerRoundState& state);
    void OnClickBtnReplay();
    void OnClickBtnUnlockAndReplay();

    // "Draw" or "Win: " + the winner's name.
    static std::string ResultLine(const ITwoVexlerRoundState& state);
    // The panel text of one player with its health figure.
    static std::string PanelText(float health, const ITwoVexlerPlayerResult& player);

private:
    Coroutine ShowResultRoutine(std::string line, std::string one, std::string two, GamePlayResult winner);
    Coroutine ReplayRoutine();
    void RewardUnlock(const std::string& songId);
    static void Activate(const Handle<SceneObject>& o, bool on);
    static void Write(const Handle<SceneObject>& o, const std::string& text);
};

}  // namespace nf
