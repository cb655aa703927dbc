#pragma once
// The gun of the shooting round: dragged sideways by the first finger (or the mouse), its
// sight is the point that hits the note boxes; a shot pulses the sight and plays the muzzle
// effect and, with the gun sound on ("isGunSFXOn"), the shot sound. One gun lives per round
// and is reached through ins().
#include <string>

#include "engine/audio/audio_components.hpp"
#include "engine/core/current_slot.hpp"
#include "engine/core/engine.hpp"

namespace nf {

class GunController : public MonoBehaviour {
public:
    static constexpr float kYawPerRange = 86.0f;
    static constexpr float kMinYaw = -63.0f;
    static constexpr float kMaxYaw = 23.0f;
    static constexpr const char* kGunSoundKey = "isGunSFXOn";

    Handle<Transform> gunSightTrans;
    Handle<Transform> gunTrans;
    Handle<AudioSource> audioSource;
    std::string gunID;
    glm::vec3 gunLocalPosition{0.5f, -1.15f, -8.0f};
    glm::vec3 gunLocalRotation{-13.0f, -20.0f, 0.0f};
    float minSightX = -3.0f, maxSightX = 3.0f;
    float touchStartX = 0.0f, sightStartX = 0.0f;

    // What the gun did (the effects are drawn by the scene).
    int shotCount = 0;
    bool isLoopShooting = false;
    float yaw = -20.0f;

    static GunController* ins() { return CurrentSlot<GunController>::Get(); }
    static void VisitFields(FieldVisitor& v, GunController& s);

    void SetGunPosXConfig(float min, float max);
    void MoveSight(float dx);
    void PlayShotEff() { PlayShot(false); }
    void PlayShotEffLoop() { PlayShot(true); }
    void StopShotEffLoop();
    float SightX() const { return gunSightTrans ? gunSightTrans->localPosition().x : 0.0f; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { CurrentSlot<GunController>::ClearIf(this); }

private:
    void PlayShot(bool loop);
};

}  // namespace nf
