/*
 * Projects the round's four lanes onto the screen each frame and binds two keys to each resulting
 * point in the shared key-touch filter.
 */
#include "gameplay/lane_key_binder.hpp"

#include "gameplay/game_controller.hpp"
#include "platform/key_touches.hpp"

namespace nf {

namespace {
// Rows are indexed by lane and must follow the order of defaulBoxPos.
constexpr const char* kLaneKeys[4][2] = {{"d", "left"}, {"f", "down"}, {"j", "up"}, {"k", "right"}};
}

void LaneKeyBinder::LateUpdate() {
    // Every frame: the points follow the camera and the window's size.
    GameController* gc = GetComponent<GameController>();
    if (!gc) gc = GameController::THIS.get();
    Camera* cam = gc && gc->mainCamera ? gc->mainCamera.get() : Camera::main();
    // Until the controller, a camera, the tap area and four lane entries exist, the frame is
    // skipped and the next one tries again.
    if (!gc || !cam || !gc->tTapArea || gc->defaulBoxPos.size() < 4) return;
    const float y = gc->tTapArea->position().y;
    for (size_t lane = 0; lane < 4; ++lane) {
        if (!gc->defaulBoxPos[lane]) return;
        const glm::vec3 s = cam->WorldToScreenPoint({gc->defaulBoxPos[lane]->position().x, y, 0.0f});
        for (const char* key : kLaneKeys[lane]) platform::KeyTouches::Shared().Bind(key, {s.x, s.y});
    }
    bound_ = true;
}

void LaneKeyBinder::OnDestroy() {
    if (!bound_) return;
    for (auto& keys : kLaneKeys)
        for (const char* key : keys) platform::KeyTouches::Shared().Unbind(key);
}

}  // namespace nf
