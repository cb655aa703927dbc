#pragma once
// The two-player round: two people share one phone lying between them. The lower half keeps
// the base round's container, lane starts, exit marker and tap area; the upper half, turned
// towards the player opposite, has its own container whose boxes rise to the upper line.
// Nobody loses health: every hit and every wrong press moves one shared bar that shows player
// one's share of the combined score, and the result screen names the winner or a draw.
//
// A box's side is its isNoteDownToUp flag (true = upper, rising). Player one is always the
// stage's player character: a box is player one's when its side differs from the play
// context's isSelectPlayer1. "Player 1" is therefore always the lower side.
//
// Sound: a hit sets the vocal channel back to full; a box that slips past its line untouched
// mutes the vocal channel and the box's character plays its miss. Wrong presses only play the
// lane's touch animation.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_controller.hpp"
#include "modes/two_vexler/two_player_result.hpp"

namespace nf {

class TwoVexlerGameResult;
class TwoVexlerHealthBar;

class TwoVexlerGameController : public GameController {
public:
    std::vector<Handle<Transform>> defaulBoxPos2;
    Handle<SceneObject> boxsContainer2;
    Handle<Transform> bottom2Transform;
    Handle<Transform> spriteMask;
    Handle<TwoVexlerGameResult> twoVexlerGameResult;
    std::unique_ptr<TwoVexlerRoundState> roundState;

    static constexpr float kTouchAnimLift = 0.18f;
    static constexpr float kTouchAnimSeconds = 0.1f;
    static constexpr int kUpperTapLayer1 = 99;
    static constexpr int kUpperTapLayer2 = 98;

    static void VisitFields(FieldVisitor& v, TwoVexlerGameController& s);

    // ---- set-up ----
    void LoadLayoutConstants() override;
    Coroutine LoadMapData(Song song) override;
    void OnTapAreaLoaded() override;
    void LoadCustomHealthBar(MapData* stage) override;
    void LoadCustomTimeBar() override;
    void RescaleLayout(float oldSize, float newSize) override;
    void OnStartAnimationsDone() override;
    void ResumeGame() override;
    // ---- the two containers ----
    const std::vector<Handle<Transform>>& GetDefaultBoxPos(bool upward) override;
    bool IsOpNoteSameWithPlayer() const override { return true; }
    void ClearBoxPools(bool destroy) override;
    void MoveBoxContainer() override;
    void ResyncBoxContainer() override;
    Transform* GetBoxsContainer(bool upward) const override;
    // ---- geometry of both sides ----
    Transform* GetPerfectArea(bool upward) const override;
    bool isTriggerPerfect(BoxBase& box) override;
    bool IsBoxOverLine(BoxBase& box, float d) override;
    bool isTriggerExitBottom1(BoxBase& box) override;
    bool isTriggerEnterBottom1(BoxBase& box) override;
    bool isTriggerEnterTop(BoxBase& box) override;
    bool IsBoxPassTouchArea(BoxBase& box) override;
    bool IsPressLine(float y) override;
    bool IsTouchNearBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) override;
    bool IsTouchOnBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) override;
    std::vector<BoxBase*> getBoxTouched(glm::vec3 point, bool onlyLong, bool includeTouched) override;
    void OnBoxTriggerPrefectLine(BoxBase& box) override;
    // ---- touches ----
    void HandleTouch() override;
    void PressBox(BoxBase& box, int finger, glm::vec3 containerPoint, glm::vec3 worldPoint) override;
    void HandleLanePress(glm::vec3 worldPoint, const std::vector<BoxBase*>& pressed) override;
    void TruePressButton(bool isOpponentBox) override;
    void MissPressButton(int lane, bool upward) override;
    // ---- score ----
    void HandleTouchSuccessNote(BoxBase& box) override;
    void HandleMissNote(BoxBase& box) override;
    // ---- touch animations ----
    void PlayTouchAnim(int lane, bool upward) override;
    void PlayTouchAnimMiss(int lane, bool upward) override { PlayTouchAnim(lane, upward); }
    void StartLoopTouchAnim(int lane, bool upward) override;
    void StopLoopTouchAnime(int lane, bool upward) override;
    // ---- end and way out ----
    void EndAnimationEnd() override;
    void ShowResult() override;
    Coroutine GoToHomeCor() override;
    std::shared_ptr<RoundResultRecord> CreateRoundResultRecord(const std::string& songId, int week,
                                                               const std::string& weekId,
                                                               DifficultyMode difficulty) override;
    void ReportSongStarted() override;
    void ReportSongFailed() override;
    void ReportSongCompleted() override;

    // ---- its own ----
    void UpdateShareBar();
    bool HasMissedBoxOnSide(bool upward);
    void UpdateEventHandler();
    std::string GetPlayerOneNumber() const;
    std::string GetPlayerTwoNumber() const;
    // Player one's box: its side differs from the play context's isSelectPlayer1.
    bool IsPlayerOneBox(const BoxBase& box) const;
    void OnReplayButtonClicked();
    // Makes the two players from the chart's two sides (the end of loading).
    void BuildRoundState();
    TwoVexlerHealthBar* ShareBar() const;

    static bool IsUpperTouch(float worldY) { return worldY >= 0.0f; }

protected:
    void Update() override;

private:
    void MirrorUpperContainer();
    bool SelectPlayer1() const;
    ImageAnimate* LaneAnimation(int lane, bool upward) const;
    void MoveLaneAnimation(ImageAnimate* anim, float y, bool thenBack);
    float PerfectY(bool upward) const;
    std::vector<Handle<SceneObject>> touchList_;
};

}  // namespace nf
