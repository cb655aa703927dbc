// The round's camera: zoom, character focus with its lock, object focus, and the shakes.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_shake.hpp"

namespace nf {

namespace {

constexpr float kFocusMoveSeconds = 0.5f;
// Each object-focus move writes this depth, so the camera's z stays the same while x and y change.
constexpr float kCameraZ = -10.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
// Scales a rotation shake's intensity to degrees: an intensity of 0.5 gives a strength of 45 on
// each axis.
constexpr float kRotationShakeDegrees = 90.0f;

}  // namespace

// Zoom is relative to baseCameraSize: 0 gives the base size, 1 halves it so things look twice as
// large, and -0.5 doubles it.
void GameController::SetCameraZoom(float zoom, float seconds) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    if (!cam) return;
    // A zoom of -1 would make the divisor below zero, and NaN or infinity would spoil the size, so
    // the camera is left as it was.
    if (!std::isfinite(zoom) || std::abs(zoom + 1.0f) < 1e-6f) {
        Debug::LogError("SetCameraZoom: zoom " + std::to_string(zoom) + " gives no camera size; ignored");
        return;
    }
    // A size tween still running would overwrite the new size on its next step.
    tw::Kill(cam);
    const float size = baseCameraSize / (zoom + 1.0f);
    if (seconds <= 0.0f) cam->orthographicSize = size;
    else tw::OrthoSize(cam, size, seconds);
}

// Pans the background, not the camera, to bring the character towards x = 0. Calls are ignored
// during object focus, and a null character or a set lock pans x back to 0.
void GameController::FocusCharacter(Character* character) {
    if (isFocusingObject) return;
    focusedCharacter = character;
    focusTimer = 0.0f;
    Transform* bg = background ? background->transform() : nullptr;
    if (!bg) return;
    tw::Kill(bg);
    if (!character || isFocusLocked) {
        tw::MoveX(bg, 0.0f, kFocusMoveSeconds);
        return;
    }
    Character* me = mapData ? mapData->myPlayer.get() : nullptr;
    Character* op = mapData ? mapData->opPlayer.get() : nullptr;
    const float cx = character->GetCenterPosition().x;
    // True only when the character is one of the two players and stands at a larger x than the
    // other. With no other player, or at equal x, the right position is used.
    const bool onRight = (character == me && op && cx > op->GetCenterPosition().x) ||
                         (character == op && me && cx > me->GetCenterPosition().x);
    float x = onRight ? character->GetLeftPosition().x : character->GetRightPosition().x;
    float y = 0.0f;
    // A focus transform overrides the side chosen above and is the only source of a non-zero y.
    if (Transform* point = character->GetFocusTransform()) {
        x = point->position().x;
        y = point->position().y;
    }
    const glm::vec3 at = bg->position();
    // Shifts the background by minus the focus point: at x = 1 with the point at 4, it goes to -3,
    // which takes a point moving with it to 0. A y of exactly 0 counts as no vertical focus and
    // returns the background to y = 0.
    tw::Move(bg, {at.x - x, y == 0.0f ? 0.0f : at.y - y, 0.0f}, kFocusMoveSeconds);
}

// The flag outlasts this call, so later FocusCharacter calls also pan to the centre until
// UnlockFocusCharacter, which itself moves nothing.
void GameController::LockFocusCharacter() {
    isFocusLocked = true;
    FocusCharacter(nullptr);
}

void GameController::UnlockFocusCharacter() { isFocusLocked = false; }

// Starts the camera's move to the object's present position; FollowFocusObject takes over once the
// tween completes. focusObjectTime is not set here, so whatever value it holds limits the follow.
void GameController::FocusObject(SceneObject* object) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    if (!object || !cam) return;
    isFocusingObject = true;
    isFocusObjectArrived = false;
    focusTarget = object;
    focusObjectElapsed = 0.0f;
    if (background) tw::Kill(background->transform());
    const glm::vec3 p = object->transform()->position();
    // The tween can outlive the controller, so the callback goes through a handle and checks it
    // before writing the flag.
    Handle<GameController> self = this;
    tw::Move(cam->transform(), {p.x, p.y, kCameraZ}, kFocusMoveSeconds).OnComplete([self] {
        if (GameController* gc = self.get()) gc->isFocusObjectArrived = true;
    });
}

// Adds one deltaTime per call, so it has to run once a frame for focusObjectElapsed to count
// seconds.
void GameController::FollowFocusObject() {
    if (!isFocusingObject || !isFocusObjectArrived) return;
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    SceneObject* target = focusTarget.get();
    // Exactly -1 means no time limit. Time counts from arrival, so a limit of 2 gives two seconds
    // of following after the half-second move.
    const bool following = focusObjectTime == -1.0f || focusObjectElapsed < focusObjectTime;
    if (following && target && cam) {
        focusObjectElapsed += Time::deltaTime;
        const glm::vec3 p = target->transform()->position();
        cam->transform()->SetPosition({p.x, p.y, kCameraZ});
        return;
    }
    // Time is up (or the object is gone): back to the centre.
    isFocusingObject = isFocusObjectArrived = false;
    // Back to no limit, so this focus's duration does not carry over to the next.
    focusObjectTime = -1.0f;
    focusTarget = Handle<SceneObject>{};
    if (cam) tw::Move(cam->transform(), {0.0f, 0.0f, kCameraZ}, kFocusMoveSeconds);
}

namespace {

// Handles the stage first, then the camera. Bad camera text therefore returns false after the
// stage shake may already have begun.
bool Shake(Transform* stage, Transform* camera, const std::string& stageValue, const std::string& cameraValue,
           round_shake::Kind kind) {
    const std::pair<Transform*, const std::string*> targets[] = {{stage, &stageValue}, {camera, &cameraValue}};
    for (const auto& [target, text] : targets) {
        const auto value = round_shake::ParseShake(*text);
        if (!value) {
            Debug::LogError("Screen shake: \"" + *text + "\" is not duration,intensity");
            return false;
        }
        // A missing target or a value that does not run is skipped without counting as a failure.
        if (!target || !value->Runs()) continue;
        tw::Kill(target);
        switch (kind) {
            case round_shake::Kind::Position:
                tw::ShakePosition(target, value->duration, value->intensity, kShakeVibrato, kShakeRandomness);
                break;
            case round_shake::Kind::Rotation:
                tw::ShakeRotation(target, value->duration, glm::vec3(value->intensity * kRotationShakeDegrees),
                                  kShakeVibrato, kShakeRandomness);
                break;
            case round_shake::Kind::Scale:
                tw::ShakeScale(target, value->duration, value->intensity, kShakeVibrato, kShakeRandomness);
                break;
        }
    }
    return true;
}

}  // namespace

// The stage here is the map's transform; without a map or camera that half is skipped, though its
// text must still parse.
bool GameController::ScreenShakePosition(const std::string& stage, const std::string& camera) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    return Shake(mapData ? mapData->transform() : nullptr, cam ? cam->transform() : nullptr, stage, camera,
                 round_shake::Kind::Position);
}

bool GameController::ScreenShakeRotation(const std::string& stage, const std::string& camera) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    return Shake(mapData ? mapData->transform() : nullptr, cam ? cam->transform() : nullptr, stage, camera,
                 round_shake::Kind::Rotation);
}

bool GameController::ScreenShakeScale(const std::string& stage, const std::string& camera) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    return Shake(mapData ? mapData->transform() : nullptr, cam ? cam->transform() : nullptr, stage, camera,
                 round_shake::Kind::Scale);
}

}  // namespace nf
