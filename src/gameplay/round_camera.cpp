// The round's camera: following a figure (the stage slides under the camera), following an
// object (the camera flies to it), zooming the stage and the camera, and shakes.
#include <cmath>

#include "engine/tween/tween_shortcuts.hpp"
#include "gameplay/chart_actions.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"

namespace nf {

namespace ca = chart_actions;

namespace {
// Seconds of a focus move (figure or object) and of the camera's way back.
constexpr float FOCUS_MOVE_SECONDS = 0.5f;
// The camera's depth while it follows an object.
constexpr float CAMERA_Z = -10.0f;
}  // namespace

// ---- zoom ----

void GameController::SetMapZoom(float zoom, float duration) {
    // The zoom is an offset from normal size: 0.2 asks for a factor of 1.2, and 0 for the plain
    // stage. StageScale() then combines that factor with baseMapScale.
    MapData* stage = mapData.get();
    if (!stage || !std::isfinite(zoom)) return;
    const float s = ca::StageScale(zoom + 1.0f, baseMapScale);
    if (!std::isfinite(s)) {
        Debug::LogError("SetMapZoom: refused zoom " + std::to_string(zoom));
        return;
    }
    Transform* t = stage->transform();
    // Ends an earlier zoom still running on the stage, which would otherwise fight the new one
    // over the scale. A stage shake runs on the same transform, so it ends too.
    tw::Kill(t);
    // Holds the factor being headed for, without baseMapScale, from the moment the tween starts.
    mapScale = zoom + 1.0f;
    tw::Scale(t, s, duration);
}

void GameController::SetCameraZoom(float zoom, float duration) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    // The negated test also turns away a NaN base size.
    if (!cam || !(baseCameraSize > 0.0f)) return;
    const auto size = ca::CameraSize(baseCameraSize, zoom);
    if (!size) {
        // zoom -1 would divide by zero: the camera keeps its size.
        Debug::LogError("SetCameraZoom: refused zoom " + std::to_string(zoom));
        return;
    }
    tw::Kill(cam);
    if (duration <= 0.0f) cam->orthographicSize = *size;
    else tw::OrthoSize(cam, *size, duration);
}

// ---- following a figure ----

void GameController::FocusCharacter(Character* character) {
    // Following an object takes precedence: until the camera has been released, requests for a
    // figure are dropped, not queued.
    if (isFocusingObject) return;
    focusedCharacter = character;
    focusTimer = 0.0f;
    Transform* bg = background ? background->transform() : nullptr;
    if (!bg) return;
    tw::Kill(bg);
    // With no figure, or while locked, the stage slides back to x 0 and keeps its height. The
    // requested figure has still been recorded above.
    if (!character || isFocusLocked) {
        tw::MoveX(bg, 0.0f, FOCUS_MOVE_SECONDS);
        return;
    }
    // The figure's anchor on its inner side (towards the other figure) comes to the middle,
    // or its own focus point when it has one.
    Character* me = mapData ? mapData->myPlayer.get() : nullptr;
    Character* op = mapData ? mapData->opPlayer.get() : nullptr;
    const float cx = character->GetCenterPosition().x;
    // The right-hand figure is framed by its left edge and the left-hand one by its right edge. A
    // companion, or a figure whose counterpart is missing, uses its right edge.
    const bool onRight = (character == me && op && cx > op->GetCenterPosition().x) ||
                         (character == op && me && cx > me->GetCenterPosition().x);
    float x = onRight ? character->GetLeftPosition().x : character->GetRightPosition().x;
    float y = 0.0f;
    if (Transform* point = character->GetFocusTransform()) {
        x = point->position().x;
        y = point->position().y;
    }
    const glm::vec3 at = bg->position();
    // Shifts the background by the anchor's distance from the middle. With the background at x 1
    // and the anchor at -3, the target is 4: a move of 3, which brings the anchor to 0. A y of 0
    // means no height was asked for, so the background returns to height 0.
    tw::Move(bg, {at.x - x, y == 0.0f ? 0.0f : at.y - y, 0.0f}, FOCUS_MOVE_SECONDS);
}

void GameController::FocusCharacter(StageSlot slot) {
    MapData* stage = mapData.get();
    if (!stage) return FocusCharacter(static_cast<Character*>(nullptr));
    switch (slot) {
        case StageSlot::MyPlayer: FocusCharacter(stage->myPlayer.get()); break;
        case StageSlot::OpPlayer: FocusCharacter(stage->opPlayer.get()); break;
        case StageSlot::Companion: FocusCharacter(stage->companionPlayer.get()); break;
    }
}

void GameController::LockFocusCharacter() {
    // Set before the call, although the null figure alone would already centre the stage; from
    // here on later focus requests centre it as well.
    isFocusLocked = true;
    FocusCharacter(static_cast<Character*>(nullptr));
}

// Moves nothing by itself: the view follows a figure again at the next FocusCharacter() call.
void GameController::UnlockFocusCharacter() { isFocusLocked = false; }

// ---- following an object ----

void GameController::FocusObject(SceneObject* target) {
    if (!target) return;
    isFocusingObject = true;
    isFocusObjectArrived = false;
    focusTarget = target;
    // Stops a figure move in progress, so the stage does not slide while the camera flies over it.
    if (background) tw::Kill(background->transform());
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    focusObjectElapsed = 0.0f;
    if (!cam) return;
    const glm::vec3 p = target->transform()->position();
    Transform* ct = cam->transform();
    tw::Kill(ct);
    Handle<GameController> self = this;
    // Until this flight completes, FollowFocusObject() does nothing, so the two never set the
    // camera's position against each other.
    tw::Move(ct, {p.x, p.y, CAMERA_Z}, FOCUS_MOVE_SECONDS).OnComplete([self] {
        if (GameController* gc = self.get()) gc->isFocusObjectArrived = true;
    });
}

// Time counts only after arrival. With focusObjectTime 2 and steps of 0.5, four calls follow the
// object and the fifth sends the camera back. A time of -1 follows until the object is gone.
void GameController::FollowFocusObject(float dt) {
    if (!isFocusingObject || !isFocusObjectArrived) return;
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    SceneObject* target = focusTarget.get();
    if (target && (focusObjectTime == -1.0f || focusObjectElapsed < focusObjectTime)) {
        focusObjectElapsed += dt;
        const glm::vec3 p = target->transform()->position();
        if (cam) cam->transform()->SetPosition({p.x, p.y, CAMERA_Z});
        return;
    }
    // Time up (or the object is gone): the camera goes back to the origin.
    isFocusingObject = isFocusObjectArrived = false;
    // Back to no limit, so this object's time does not carry over to the next one.
    focusObjectTime = -1.0f;
    focusTarget = Handle<SceneObject>();
    if (cam) tw::Move(cam->transform(), {0.0f, 0.0f, CAMERA_Z}, FOCUS_MOVE_SECONDS);
}

// ---- shakes ----

bool GameController::ShakeTarget(Transform* target, const std::string& value, bool position, bool rotation,
                                 bool scale) {
    // False means only that the value could not be read. A shake that is too long, has nothing to
    // run or lacks a target still gives true, so that the caller goes on to its next target.
    const auto shake = ca::ReadShake(value);
    if (!shake) {
        Debug::LogError("Screen shake: value '" + value + "' is not duration,intensity");
        return false;
    }
    if (shake->TooLong()) Debug::LogError("Screen shake: duration in '" + value + "' is too long, not shaken");
    if (!shake->Runs() || !target) return true;
    // Done once ahead of all three kinds, so that a position, rotation and scale shake started
    // together do not end one another.
    tw::Kill(target);
    const float d = shake->duration, k = shake->intensity;
    if (position) tw::ShakePosition(target, d, glm::vec3(k), ca::SHAKE_VIBRATO, ca::SHAKE_RANDOMNESS);
    if (rotation)
        tw::ShakeRotation(target, d, glm::vec3(k * ca::SHAKE_ROTATION_DEGREES), ca::SHAKE_VIBRATO,
                          ca::SHAKE_RANDOMNESS);
    if (scale) tw::ShakeScale(target, d, glm::vec3(k), ca::SHAKE_VIBRATO, ca::SHAKE_RANDOMNESS);
    return true;
}

void GameController::ScreenShake(const std::string& stageValue, const std::string& cameraValue, bool position,
                                 bool rotation, bool scale) {
    Transform* stage = mapData ? mapData->transform() : nullptr;
    // An unreadable stage value cancels the camera's shake too, while a missing stage does not.
    if (!ShakeTarget(stage, stageValue, position, rotation, scale)) return;
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    ShakeTarget(cam ? cam->transform() : nullptr, cameraValue, position, rotation, scale);
}

void GameController::ScreenShakePosition(const std::string& stageValue, const std::string& cameraValue) {
    ScreenShake(stageValue, cameraValue, true, false, false);
}
void GameController::ScreenShakeRotation(const std::string& stageValue, const std::string& cameraValue) {
    ScreenShake(stageValue, cameraValue, false, true, false);
}
void GameController::ScreenShakeScale(const std::string& stageValue, const std::string& cameraValue) {
    ScreenShake(stageValue, cameraValue, false, false, true);
}

}  // namespace nf
