/*
 * Turns a sideways drag into a sight position and a gun yaw, and counts and sounds the shots.
 * Update notes where a drag began and gives MoveSight the whole pixel offset from there, so
 * rounding does not add up from frame to frame. Start publishes the gun for ins() and sets the
 * rest pose that the yaw is measured from.
 */
#include "progression/gun_controller.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/store/prefs.hpp"

namespace nf {

void GunController::VisitFields(FieldVisitor& v, GunController& s) {
    v.field("gunSightTrans", s.gunSightTrans);
    v.field("gunTrans", s.gunTrans);
    v.field("audioSource", s.audioSource);
    v.field("gunID", s.gunID);
    v.field("minSightX", s.minSightX);
    v.field("maxSightX", s.maxSightX);
}

void GunController::Start() {
    CurrentSlot<GunController>::Set(this);
    if (Transform* s = gunSightTrans.get()) {
        glm::vec3 p = s->localPosition();
        p.x = 0.0f;
        s->SetLocalPosition(p);
    }
    if (Transform* g = gunTrans.get()) {
        g->SetLocalPosition(gunLocalPosition);
        g->SetLocalRotation(glm::quat(glm::radians(gunLocalRotation)));
    }
    yaw = gunLocalRotation.y;
}

void GunController::SetGunPosXConfig(float min, float max) {
    // Sorted because std::clamp in MoveSight needs its lower bound first; a call with 3 and -3
    // stores -3 and 3.
    minSightX = std::min(min, max);
    maxSightX = std::max(min, max);
}

void GunController::Update() {
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) {
            touchStartX = t.position.x;
            sightStartX = SightX();
        } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            MoveSight(t.position.x - touchStartX);
        }
        // While a finger is down the mouse is ignored, so one drag is not applied twice.
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        touchStartX = Input::mousePosition().x;
        sightStartX = SightX();
    } else if (Input::GetMouseButton(0)) {
        MoveSight(Input::mousePosition().x - touchStartX);
    }
}

void GunController::MoveSight(float dx) {
    const float range = maxSightX - minSightX;
    const float width = static_cast<float>(std::max(1, Screen::width()));
    // Half a screen width crosses the full range. With limits of -3 and 3, width 1000 and a start
    // at 0, a drag of 250 pixels gives 250 / 1000 * 6 * 2 = 3, the right edge.
    const float x = std::clamp(sightStartX + dx / width * range * 2.0f, minSightX, maxSightX);
    if (Transform* s = gunSightTrans.get()) s->SetLocalPosition({x, s->localPosition().y, 0.0f});
    // At x = 3 with a range of 6 the yaw is -20 + 3 * 86 / 6 = 23, and at x = -3 it is -63,
    // exactly the two limits. An empty range keeps the rest yaw and avoids dividing by zero.
    yaw = range > 0.0f ? std::clamp(gunLocalRotation.y + x * kYawPerRange / range, kMinYaw, kMaxYaw) : gunLocalRotation.y;
    if (Transform* g = gunTrans.get()) {
        const glm::vec3 e = glm::degrees(glm::eulerAngles(g->localRotation()));
        g->SetLocalRotation(glm::quat(glm::radians(glm::vec3(e.x, yaw, 0.0f))));
    }
}

void GunController::PlayShot(bool loop) {
    StopShotEffLoop();
    ++shotCount;
    isLoopShooting = loop;
    // A missing key counts as sound on.
    if (PlayerPrefs::GetInt(kGunSoundKey, 1) != 0)
        if (AudioSource* a = audioSource.get()) {
            a->SetTime(0.0f);
            a->Play();
        }
}

void GunController::StopShotEffLoop() { isLoopShooting = false; }

}  // namespace nf
