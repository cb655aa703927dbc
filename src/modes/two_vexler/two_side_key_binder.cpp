/*
 * Ties each lane's key to the screen point where the lane crosses its side's perfect line, so a
 * key can act as a touch there. The points are computed anew every frame, after the Update calls,
 * and so follow camera and layout changes.
 */
#include "modes/two_vexler/two_side_key_binder.hpp"

#include "gameplay/game_controller.hpp"
#include "platform/key_touches.hpp"

namespace nf {

void TwoSideKeyBinder::LateUpdate() {
    GameController* gc = GetComponent<GameController>();
    if (!gc) gc = GameController::THIS.get();
    Camera* cam = gc && gc->mainCamera ? gc->mainCamera.get() : Camera::main();
    if (!gc || !cam || gc->defaulBoxPos.size() < 4) return;
    auto bindSide = [&](bool upper, const char* const* keys) {
        Transform* line = gc->GetPerfectArea(upper);
        if (!line) return false;
        const float y = line->position().y;
        for (size_t lane = 0; lane < 4; ++lane) {
            if (!gc->defaulBoxPos[lane]) return false;
            const glm::vec3 s = cam->WorldToScreenPoint({gc->defaulBoxPos[lane]->position().x, y, 0.0f});
            platform::KeyTouches::Shared().Bind(keys[lane], {s.x, s.y});
        }
        return true;
    };
    // Both calls run before their results are combined; a missing line on one side does not keep
    // the other from being bound.
    const bool lower = bindSide(false, kLowerKeys);
    const bool upper = bindSide(true, kUpperKeys);
    bound_ = bound_ || lower || upper;
}

void TwoSideKeyBinder::OnDestroy() {
    if (!bound_) return;
    for (const char* key : kLowerKeys) platform::KeyTouches::Shared().Unbind(key);
    for (const char* key : kUpperKeys) platform::KeyTouches::Shared().Unbind(key);
}

}  // namespace nf
