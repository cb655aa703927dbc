/*
 * Moves spectrum bars, a camera and a swinging object, and picks a disc sprite for a song. The
 * bars are driven by events: Start subscribes to the scene's beat detector, whose spectrum
 * callback leads to OnSpectrum, and OnDestroy unsubscribes. The shake and the swing run from
 * Update instead, and the shake relies on OnEnable having stored the rest position first.
 */
#include "shell/stage_effects.hpp"

#include <cmath>

#include <glm/common.hpp>

#include "engine/core/camera.hpp"
#include "engine/core/log.hpp"

namespace nf {

// ---- SpectrumEffects ----

void SpectrumEffects::Start() {
    AudioBeatDetector* detector = FindObjectOfType<AudioBeatDetector>();
    if (!detector) {
        Debug::LogWarning("SpectrumEffects: " + name() + " finds no audio beat detector in the scene");
        return;
    }
    detector_ = detector;
    // The callback holds a handle, not `this`, so a spectrum that arrives after this component is
    // gone is ignored.
    Handle<SpectrumEffects> self = this;
    listenerIds_.push_back(detector->AddBeatListener([] { Debug::Log("Beat!!!"); }));
    listenerIds_.push_back(detector->AddSpectrumListener([self](const std::vector<float>& s) {
        if (SpectrumEffects* e = self.get()) e->OnSpectrum(s);
    }));
}

void SpectrumEffects::OnDestroy() {
    if (AudioBeatDetector* d = detector_.get())
        for (int id : listenerIds_) d->RemoveListener(id);
    listenerIds_.clear();
}

void SpectrumEffects::OnSpectrum(const std::vector<float>& spectrum) {
    // Bars and spectrum values pair by index; whichever list is longer has its tail left
    // untouched.
    const size_t n = std::min(spectrum.size(), cubeList.size());
    for (size_t i = 0; i < n; ++i) {
        SceneObject* bar = cubeList[i].get();
        if (!bar) continue;
        Transform* t = bar->transform();
        // Eases toward the target instead of jumping: a bar at 1 with a target of 11 goes to 3,
        // then to 4.6, and so on.
        const float h = glm::mix(t->localScale().y, spectrum[i] * height, kFollow);
        t->SetLocalScale({width, h, width});
    }
}

void SpectrumEffects::VisitFields(FieldVisitor& v, SpectrumEffects& self) {
    v.field("cubeList", self.cubeList);
    v.field("height", self.height);
    v.field("width", self.width);
}

// ---- CameraShake ----

void CameraShake::Awake() {
    if (camTransform) return;
    Debug::LogWarning("[CameraShake] camTransform no assigned! Will be taken the MainCamera's transform.");
    if (Camera* cam = Camera::main()) camTransform = cam->transform();
}

void CameraShake::OnEnable() {
    // The rest position is taken at enable time. Update writes it back even when no shake runs, so
    // other code that moves this transform has to change restPosition too.
    if (Transform* t = camTransform.get()) restPosition = t->localPosition();
}

void CameraShake::Update() {
    Transform* t = camTransform.get();
    if (!t) return;
    if (shakeDuration > 0.0f) {
        // The time left also scales the strength, so the shake fades out: with an amount of 0.7
        // and 0.5 s left, the target lies within 0.35 units of rest.
        const glm::vec3 target = restPosition + Random::insideUnitSphere() * shakeAmount * shakeDuration;
        t->SetLocalPosition(glm::mix(t->localPosition(), target, kFollow));
        // A decreaseFactor of 1 makes shakeDuration count in seconds, 2 ends the shake in half the
        // time, and 0 keeps it going.
        shakeDuration -= Time::deltaTime * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        t->SetLocalPosition(restPosition);
    }
}

void CameraShake::VisitFields(FieldVisitor& v, CameraShake& self) {
    v.field("camTransform", self.camTransform);
    v.field("shakeDuration", self.shakeDuration);
    v.field("shakeAmount", self.shakeAmount);
    v.field("decreaseFactor", self.decreaseFactor);
}

// ---- SongDiscAvatar ----

std::shared_ptr<Sprite> SongDiscAvatar::getAvatar(const std::string& songId) const {
    if (listAvatar.empty()) return nullptr;
    // The order of listId matters, since the first match wins: with "12" before "123", the song
    // "1234" gets the avatar of "12". The loop stops at the shorter list, so an id without an
    // avatar is never matched.
    for (size_t i = 0; i < listId.size() && i < listAvatar.size(); ++i)
        if (songId.find(listId[i]) != std::string::npos) return listAvatar[i].shared();
    return listAvatar.front().shared();
}

void SongDiscAvatar::VisitFields(FieldVisitor& v, SongDiscAvatar& self) {
    v.field("listId", self.listId);
    v.field("listAvatar", self.listAvatar);
}

// ---- MovingLoop ----

void MovingLoop::OnEnable() {
    // A zero speed would divide by zero: the swing then stands still at its middle.
    offset = speed != 0.0f ? Random::Range(0.0f, 1.0f) / speed : 0.0f;
    speed *= Random::Range(0.0f, 1.0f) <= 0.5f ? -1.0f : 1.0f;
}

// A cosine of 1 gives range, 0 the middle and -1 gives -range. One full swing takes 2 pi / |speed|
// seconds, about 3.14 s at speed 2.
float MovingLoop::SwingX(float time) const {
    return glm::mix(-range, range, (std::cos((time + offset) * speed) + 1.0f) / 2.0f);
}

void MovingLoop::Update() {
    Transform* t = transform();
    const glm::vec3 p = t->position();
    // Only x belongs to the swing; y and z are read back each frame, so other code may still move
    // them.
    t->SetPosition({SwingX(Time::time), p.y, p.z});
}

void MovingLoop::VisitFields(FieldVisitor& v, MovingLoop& self) {
    v.field("range", self.range);
    v.field("speed", self.speed);
}

void RegisterStageEffectComponents() {
    ComponentRegistry::Register<AudioBeatDetector>();
    ComponentRegistry::Register<SpectrumEffects>("SpectrumEffects");
    ComponentRegistry::Register<CameraShake>("CameraShake");
    ComponentRegistry::Register<SongDiscAvatar>("SongDiscAvatar");
    ComponentRegistry::Register<MovingLoop>("MovingLoop");
}

}  // namespace nf
