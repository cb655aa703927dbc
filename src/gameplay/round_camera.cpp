// The round's camera: following a figure (the stage slides under the camera), following an
// object (the camera flies to it), zooming the stage and the camera, and shakes.
#include <cmath>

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

std::function<bool()> AliveCheck(Handle<Transform> t) {
    return [t] { return static_cast<bool>(t); };
}

// How far a figure's left and right camera anchors sit from its centre (figures carry no
// offset of their own yet: the anchors are the centre).
float CameraOffsetOf(const Character&) { return 0.0f; }

Tween MoveTo(Transform* t, glm::vec3 to, float seconds) {
    Handle<Transform> h = t;
    return Tweens::To([h] { return h ? h->position() : glm::vec3(0.0f); },
                      [h](glm::vec3 p) {
                          if (Transform* tr = h.get()) tr->SetPosition(p);
                      },
                      to, seconds)
        .SetTarget(t, AliveCheck(h));
}
}  // namespace

// ---- zoom ----

void GameController::SetMapZoom(float zoom, float duration) {
    MapData* stage = mapData.get();
    if (!stage || !std::isfinite(zoom)) return;
    const float s = ca::StageScale(zoom + 1.0f, baseMapScale);
    if (!std::isfinite(s)) {
        Debug::LogError("SetMapZoom: refused zoom " + std::to_string(zoom));
        return;
    }
    Transform* t = stage->transform();
    Tweens::KillByTarget(t);
    mapScale = zoom + 1.0f;
    Handle<Transform> h = t;
    Tweens::To([h] { return h ? h->localScale() : glm::vec3(1.0f); },
               [h](glm::vec3 v) {
                   if (Transform* tr = h.get()) tr->SetLocalScale(v);
               },
               glm::vec3(s), duration)
        .SetTarget(t, AliveCheck(h));
}

void GameController::SetCameraZoom(float zoom, float duration) {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    if (!cam || !(baseCameraSize > 0.0f)) return;
    const auto size = ca::CameraSize(baseCameraSize, zoom);
    if (!size) {
        // zoom -1 would divide by zero: the camera keeps its size.
        Debug::LogError("SetCameraZoom: refused zoom " + std::to_string(zoom));
        return;
    }
    Tweens::KillByTarget(cam);
    Handle<Camera> h = cam;
    Tweens::To([h] { return h ? h->orthographicSize : 0.0f; },
               [h](float v) {
                   if (Camera* c = h.get()) c->orthographicSize = v;
               },
               *size, duration)
        .SetTarget(cam, [h] { return static_cast<bool>(h); });
}

// ---- following a figure ----

void GameController::FocusCharacter(Character* character) {
    if (isFocusingObject) return;
    focusedCharacter = character;
    focusTimer = 0.0f;
    Transform* bg = background ? background->transform() : nullptr;
    if (!bg) return;
    Tweens::KillByTarget(bg);
    const glm::vec3 at = bg->position();
    if (!character || isFocusLocked) {
        MoveTo(bg, {0.0f, at.y, at.z}, FOCUS_MOVE_SECONDS);
        return;
    }
    // The figure's anchors: its centre, and the side towards the other figure.
    const float cx = character->transform()->position().x;
    MapData* stage = mapData.get();
    auto centreX = [](const Handle<Character>& h) { return h ? h->transform()->position().x : 0.0f; };
    const bool onRight = stage && ((character == stage->myPlayer.get() && stage->opPlayer &&
                                    cx > centreX(stage->opPlayer)) ||
                                   (character == stage->opPlayer.get() && stage->myPlayer &&
                                    cx > centreX(stage->myPlayer)));
    const float offset = CameraOffsetOf(*character);
    const float x = onRight ? cx - offset : cx + offset;
    const float y = 0.0f;
    MoveTo(bg, {at.x - x, y == 0.0f ? 0.0f : at.y - y, 0.0f}, FOCUS_MOVE_SECONDS);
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
    isFocusLocked = true;
    FocusCharacter(static_cast<Character*>(nullptr));
}

void GameController::UnlockFocusCharacter() { isFocusLocked = false; }

// ---- following an object ----

void GameController::FocusObject(SceneObject* target) {
    if (!target) return;
    isFocusingObject = true;
    isFocusObjectArrived = false;
    focusTarget = target;
    if (background) Tweens::KillByTarget(background->transform());
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    focusObjectElapsed = 0.0f;
    if (!cam) return;
    const glm::vec3 p = target->transform()->position();
    Transform* ct = cam->transform();
    Tweens::KillByTarget(ct);
    Handle<GameController> self = this;
    MoveTo(ct, {p.x, p.y, CAMERA_Z}, FOCUS_MOVE_SECONDS).OnComplete([self] {
        if (GameController* gc = self.get()) gc->isFocusObjectArrived = true;
    });
}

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
    focusObjectTime = -1.0f;
    focusTarget = Handle<SceneObject>();
    if (cam) MoveTo(cam->transform(), {0.0f, 0.0f, CAMERA_Z}, FOCUS_MOVE_SECONDS);
}

// ---- shakes ----

bool GameController::ShakeTarget(Transform* target, const std::string& value, bool position, bool rotation,
                                 bool scale) {
    const auto shake = ca::ReadShake(value);
    if (!shake) {
        Debug::LogError("Screen shake: value '" + value + "' is not duration,intensity");
        return false;
    }
    if (shake->TooLong()) Debug::LogError("Screen shake: duration in '" + value + "' is too long, not shaken");
    if (!shake->Runs() || !target) return true;
    Tweens::KillByTarget(target);
    Handle<Transform> h = target;
    const float d = shake->duration, k = shake->intensity;
    if (position)
        Tweens::Shake([h] { return h ? h->localPosition() : glm::vec3(0.0f); },
                      [h](glm::vec3 v) {
                          if (Transform* t = h.get()) t->SetLocalPosition(v);
                      },
                      d, glm::vec3(k), ca::SHAKE_VIBRATO, ca::SHAKE_RANDOMNESS, true)
            .SetTarget(target, AliveCheck(h));
    if (rotation)
        Tweens::Shake([h] { return h ? h->localEulerAngles() : glm::vec3(0.0f); },
                      [h](glm::vec3 v) {
                          if (Transform* t = h.get()) t->SetLocalEulerAngles(v);
                      },
                      d, glm::vec3(k * ca::SHAKE_ROTATION_DEGREES), ca::SHAKE_VIBRATO, ca::SHAKE_RANDOMNESS, true)
            .SetTarget(target, AliveCheck(h));
    if (scale)
        Tweens::Shake([h] { return h ? h->localScale() : glm::vec3(1.0f); },
                      [h](glm::vec3 v) {
                          if (Transform* t = h.get()) t->SetLocalScale(v);
                      },
                      d, glm::vec3(k), ca::SHAKE_VIBRATO, ca::SHAKE_RANDOMNESS, true)
            .SetTarget(target, AliveCheck(h));
    return true;
}

void GameController::ScreenShake(const std::string& stageValue, const std::string& cameraValue, bool position,
                                 bool rotation, bool scale) {
    Transform* stage = mapData ? mapData->transform() : nullptr;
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
