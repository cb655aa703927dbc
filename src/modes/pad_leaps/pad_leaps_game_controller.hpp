#pragma once
// The tile-hopping round in the scene "PadLeapsGame": the base round's stage, music, health,
// score, pause, revival and screens, with no falling boxes and no lane touches. The hub
// (PadLeapsGameManager) owns the level, the platforms and the ball; this controller feeds it
// the music time and the drag, turns its landings and misses into the round's score,
// judgements and health, and draws the platforms and the ball (PadLeapsView).
#include <memory>
#include <string>

#include "gameplay/game_controller.hpp"
#include "modes/pad_leaps/pad_leaps_game_manager.hpp"

namespace nf::padleaps {

class PadLeapsView;

class PadLeapsGameController : public GameController {
public:
    static constexpr const char* TypeName = "PadLeapsGameController";
    static constexpr const char* kReportKeyPrefix = "padleaps_song_index_";
    static constexpr const char* kSensitivityKey = "player_sensitivity";
    static constexpr float kStageScale = 1.3f;
    static constexpr float kDragRayLength = 100.0f;
    // Where the perspective camera rides, from the ball.
    static constexpr glm::vec3 kCameraOffset{0.0f, 8.0f, -14.0f};

    PadLeapsGameController();
    ~PadLeapsGameController() override;

    bool isMustHit = false;
    std::unique_ptr<PadLeapsGameManager> manager;

    // The level file name of a song: its chart id, "-easy"/"-hard" unless normal.
    static std::string LevelFileName(const Song& song, int difficulty);
    // The report key: "padleaps_song_index_" + the play context's song index.
    static std::string ReportKey();
    // Where the pointer's ray meets the ground plane (y = 0) within kDragRayLength.
    std::optional<glm::vec3> GroundPoint(glm::vec2 screen) const;

    // ---- overrides ----
    Coroutine LoadMapData(Song song) override;
    void OnStageReady() override;
    Coroutine LoadTapArea() override;
    void PauseGame() override;
    void Revival(bool half) override;
    void PreGameOver() override;
    void SpawnPendingLuckyStar() override;
    void MissPressButton(int lane, bool upward) override;
    void RescaleLayout(float oldSize, float newSize) override;
    void ReportSongStarted() override;
    void ReportSongFailed() override;
    void ReportSongCompleted() override;

    static void VisitFields(FieldVisitor& v, PadLeapsGameController& self) { GameController::VisitFields(v, self); }

protected:
    void Start() override;
    void Update() override;

private:
    RoundHost MakeHost();
    PointerSample ReadPointer() const;
    void SyncView();
    Handle<SceneObject> viewRoot_;
    std::unique_ptr<PadLeapsView> view_;
};

}  // namespace nf::padleaps
