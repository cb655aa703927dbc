/*
 * Runs the tile-hopping level inside the base round. LoadMapData lets the base load first, then
 * builds the manager and the view; SpawnPendingLuckyStar sets the manager going, and Update steps
 * it and copies its state to the scene. The manager acts on score, health and music time through
 * the callbacks from MakeHost. It exists only once loading has got that far, so the methods that
 * can run earlier test for it.
 */
#include "modes/pad_leaps/pad_leaps_game_controller.hpp"

#include <cmath>

#include "activity/progression_reporter.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/map_data.hpp"
#include "modes/pad_leaps/pad_leaps_view.hpp"
#include "platform/key_drag.hpp"

namespace nf::padleaps {

namespace {

// Creates the level controller on first use, so callers can take the reference without a null
// check.
LevelController& Play() {
    if (!LevelController::ins()) LevelController::Create();
    return *LevelController::ins();
}

}  // namespace

PadLeapsGameController::PadLeapsGameController() = default;
// Defined here, where PadLeapsView is a complete type, as deleting the view requires.
PadLeapsGameController::~PadLeapsGameController() = default;

// Difficulty 1, like any value other than 0 and 2, uses the bare chart id as its file name.
std::string PadLeapsGameController::LevelFileName(const Song& song, int difficulty) {
    std::string name = song.GetChartFileId();
    if (difficulty == 0) name += "-easy";
    if (difficulty == 2) name += "-hard";
    return name;
}

std::string PadLeapsGameController::ReportKey() {
    return kReportKeyPrefix + std::to_string(Play().currentSongId);
}

void PadLeapsGameController::ReportSongStarted() { ProgressionReporter::Instance().Sink().Start(ReportKey()); }
void PadLeapsGameController::ReportSongFailed() { ProgressionReporter::Instance().Sink().Fail(ReportKey(), score); }
void PadLeapsGameController::ReportSongCompleted() {
    ProgressionReporter::Instance().Sink().Complete(ReportKey(), score);
}

void PadLeapsGameController::Start() {
    // Mode and touch flag are set before the base Start, so whatever it sets off already sees
    // them.
    Play().gameMode = GameMode::PadLeapsFreePlay;
    canTouchedNote = false;  // no lane touches: the drag steers the ball
    platform::KeyDrag::Shared().Enable();
    GameController::Start();
}

void PadLeapsGameController::OnStageReady() {
    if (MapData* stage = mapData.get()) {
        // Emptying the lists leaves the stage no start, end or lose animation to play from them in
        // this mode.
        stage->listStartAnimation.clear();
        stage->listEndAnimation.clear();
        stage->listLoseAnimation.clear();
    }
}

Coroutine PadLeapsGameController::LoadTapArea() {
    co_yield WaitForEndOfFrame{};  // this mode has no tap area and no note theme
}

Coroutine PadLeapsGameController::LoadMapData(Song song) {
    co_yield GameController::LoadMapData(song);
    // After a failed base load the steps below must not run, as they rely on the music controller
    // and song data.
    if (HasRoundError()) co_return;
    // The boxes' chart is not played here: the platforms come from the level below.
    musicController->Clock().levelData.segments.clear();
    musicController->Clock().levelData.numNote = 0;
    if (MapData* stage = mapData.get()) stage->transform()->SetLocalScale(stage->transform()->localScale() * kStageScale);
    LevelController& lc = Play();
    auto level = std::make_unique<PadLeapsLevelLoader>(song.id, LevelFileName(song, lc.gameDifficultMode));
    PadLeapsGameManager::Setup setup;
    setup.playerExperience = PlayerProfilePrefs::GetPlayerExp();
    // The callback holds a handle rather than a bare this, so it can notice that the controller is
    // gone and answer 0.
    Handle<GameController> self = this;
    setup.musicTime = [self] {
        GameController* gc = self.get();
        return gc && gc->musicController ? gc->musicController->GetPlayTime() : 0.0f;
    };
    manager = std::make_unique<PadLeapsGameManager>(std::move(level), std::move(setup), MakeHost());
    manager->player.ChangeSpeed(manager->Level().speedOffset, song.GetSpeedMultiple(lc.gameDifficultMode),
                                GetBoostSpeedFactor());
    isMustHit = true;
    manager->isMustHit = true;
    // Sections are flipped only when exactly one of the two swaps is on; with both on they cancel
    // out and the level stays as loaded.
    if (lc.isSwapCharacter != isDataSwap) manager->Level().FlipMustHitSections();
    // The root object is kept across loads, while the view under it is built anew each time.
    if (!viewRoot_) viewRoot_ = SceneObject::Create("PadLeapsWorld");
    view_ = std::make_unique<PadLeapsView>(viewRoot_.get());
    // The theme must have its materials before InitGame, because a theme set earlier would find
    // empty lists and fade nothing.
    manager->gameTheme.platformShaderList = {view_->platformMaterial};
    manager->gameTheme.roadShaderList = {view_->roadMaterial};
    manager->InitGame();
    SyncView();
    isStartZoomDone = true;
}

RoundHost PadLeapsGameController::MakeHost() {
    Handle<GameController> self = this;
    // Looks the controller up afresh on each call and gives null once it is gone; every callback
    // below tests for that, so a late call does nothing or answers false.
    auto gc = [self]() { return static_cast<PadLeapsGameController*>(self.get()); };
    RoundHost h;
    h.isPlaying = [gc] { return gc() && gc()->gameState == GameState::PLAYING; };
    h.isPaused = [gc] { return gc() && gc()->gameState == GameState::PAUSE; };
    h.scored = [gc](int points, TouchJudgement j) {
        if (auto* c = gc()) {
            // updateScore takes the new total, not the gain, hence the sum.
            c->updateScore(c->score + points);
            c->PlayBoxTouchedEffectTextByState(j);
        }
    };
    h.missed = [gc](int lane) {
        if (auto* c = gc()) c->MissPressButton(lane, false);
    };
    h.increaseHealth = [gc](float amount) {
        // The fraction is cut off, not rounded: 1.9 adds 1.
        if (auto* c = gc(); c && c->healthBar) c->healthBar->Increase(static_cast<int>(amount));
    };
    h.truePress = [gc](bool op) {
        if (auto* c = gc()) c->TruePressButton(op);
    };
    h.boxPassed = [gc] {
        if (auto* c = gc()) c->countBoxPass(true);
    };
    h.setMusicTime = [gc](float t) {
        if (auto* c = gc(); c && c->musicController) c->musicController->SetTimePlayMusic(t);
    };
    return h;
}

// A ghost tap boost or the lucky item swallows the miss whole, so MissNote is not reached and no
// health is taken. Otherwise the stage sets the cost, or 1 when there is no stage.
void PadLeapsGameController::MissPressButton(int lane, bool /*upward*/) {
    LuckyItemManager* lucky = LuckyItemManager::ins();
    if (BoostEffectState::isGhostTapBoost || (lucky && lucky->IsNotLoseHpWhenTouchWrong())) return;
    MissNote(lane, mapData ? static_cast<float>(mapData->hpReduceWhenPressWrong) : 1.0f);
}

void PadLeapsGameController::SpawnPendingLuckyStar() {
    // The manager's round begins with this call, using the saved sensitivity or 2.7 when none is
    // stored.
    GameController::SpawnPendingLuckyStar();
    if (manager)
        manager->StartGame(PlayerPrefs::GetFloat(kSensitivityKey, LevelGeneratorConfig::DEFAULT_SENSITIVITY));
}

void PadLeapsGameController::PauseGame() {
    GameController::PauseGame();
    if (manager) manager->player.Revive();
}

void PadLeapsGameController::Revival(bool half) {
    GameController::Revival(half);
    if (manager) manager->player.Revive();
}

void PadLeapsGameController::PreGameOver() {
    GameController::PreGameOver();
    if (manager) manager->player.StopMoving();
}

void PadLeapsGameController::RescaleLayout(float oldSize, float newSize) {
    SceneObject* bg = background.get();
    // Written as a negated comparison so that zero, negative and NaN sizes all leave before the
    // division.
    if (!bg || !(oldSize > 0.0f)) return;
    const float k = newSize / oldSize;
    bg->transform()->SetLocalScale(bg->transform()->localScale() * k);
    // The offset is scaled along with the size to keep the picture in proportion: going from 5 to
    // 6 multiplies both by 1.2.
    bg->transform()->SetLocalPosition(bg->transform()->localPosition() * k);
}

// Finds where the pointer's ray meets the plane y = 0. A camera height of 10 and a direction y of
// -0.5 give d = 20.
std::optional<glm::vec3> PadLeapsGameController::GroundPoint(glm::vec2 screen) const {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    if (!cam) return std::nullopt;
    const Ray ray = cam->ScreenPointToRay(screen);
    // A ray almost level with the ground would make the division below blow up.
    if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
    const float d = -ray.origin.y / ray.direction.y;
    // A negative d lies behind the camera, and a very distant hit is no use for steering; both
    // count as no ground point.
    if (!(d >= 0.0f && d <= kDragRayLength)) return std::nullopt;
    return ray.GetPoint(d);
}

PointerSample PadLeapsGameController::ReadPointer() const {
    PointerSample p;
    p.began = Input::GetMouseButtonDown(0);
    p.ended = Input::GetMouseButtonUp(0);
    // Sampled every time, pressed or not; it stays empty when the pointer is off the ground.
    p.groundHit = GroundPoint(Input::mousePosition());
    return p;
}

void PadLeapsGameController::Update() {
    GameController::Update();
    if (!manager) return;
    // The manager is stepped during a pause too and can tell the two states apart through the
    // host's isPaused. In the other states the ball is halted once, as isMoving guards the call.
    if (gameState == GameState::PLAYING || gameState == GameState::PAUSE) manager->FrameStep(Time::deltaTime, ReadPointer());
    else if (manager->player.isMoving) manager->player.StopMoving();  // the song ended or the round was lost
    SyncView();
}

void PadLeapsGameController::SyncView() {
    if (!view_ || !manager) return;
    view_->Sync(*manager);
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    // Runs after the manager's step, so the camera uses this frame's ball position. It follows z
    // alone, so sideways and vertical moves of the ball do not shake the picture, and an
    // orthographic camera is left where it is.
    if (cam && !cam->orthographic)
        cam->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, manager->player.position.z) + kCameraOffset);
}

}  // namespace nf::padleaps
