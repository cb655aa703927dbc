#pragma once
// Stage effects: spectrum bars on the mixer's beat detector, a decaying camera shake, the
// song disc avatar lookup and an endless swing.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/analysis/audio_beat_detector.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/engine.hpp"
#include "engine/gfx/sprite_asset.hpp"

namespace nf {

// Scales its bars to the newest spectrum of the scene's beat detector.
class SpectrumEffects : public MonoBehaviour {
public:
    static constexpr float kFollow = 0.2f;   // share of the way to the target per spectrum

    std::vector<Handle<SceneObject>> cubeList;
    float height = 0.0f;
    float width = 0.0f;

    void Start() override;
    void OnDestroy() override;
    void OnSpectrum(const std::vector<float>& spectrum);
    static void VisitFields(FieldVisitor& v, SpectrumEffects& self);

private:
    Handle<AudioBeatDetector> detector_;
    std::vector<int> listenerIds_;
};

class CameraShake : public MonoBehaviour {
public:
    static constexpr float kFollow = 0.3f;

    Handle<Transform> camTransform;
    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    glm::vec3 restPosition{0.0f};

    void Shake(float seconds) { shakeDuration = seconds; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void VisitFields(FieldVisitor& v, CameraShake& self);
};

class SongDiscAvatar : public MonoBehaviour {
public:
    static inline Handle<SongDiscAvatar> ins;
    std::vector<std::string> listId;
    std::vector<AssetRef<Sprite>> listAvatar;

    void Awake() override { ins = this; }
    // The avatar of the first listed text the song id contains, else the first avatar.
    std::shared_ptr<Sprite> getAvatar(const std::string& songId) const;
    static void VisitFields(FieldVisitor& v, SongDiscAvatar& self);
};

class MovingLoop : public MonoBehaviour {
public:
    float range = 3.0f;
    float speed = 2.0f;
    float offset = 0.0f;

    void OnEnable() override;
    void Update() override;
    // x of the swing at a time: between -range and range.
    float SwingX(float time) const;
    static void VisitFields(FieldVisitor& v, MovingLoop& self);
};

void RegisterStageEffectComponents();

}  // namespace nf
