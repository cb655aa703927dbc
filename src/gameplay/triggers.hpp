#pragma once
// Scene triggers: small reactions wired in scenes and stages. Each kind answers Trigger():
// raise a scene event, play legacy animations, set an animator trigger parameter. A
// TimeMusicTrigger fires its list once when the round's music passes its time; an
// AnimationTick fires on every beat while its stage is registered with the round.
// AnimationController plays animator states by clip name.
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/ui_event.hpp"
#include "foundation/do_trigger.hpp"
#include "music/bpm_tick.hpp"

namespace nf {

class LogicTrigger : public DoTrigger {
public:
    UiEvent<> OnTrigger, OnStart, OnEnableEvent, OnDisableEvent, OnDestroyEvent;

    void Trigger() override { OnTrigger.Invoke(); }
    void Awake() override;
    void Start() override { OnStart.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
    void OnDestroy() override { OnDestroyEvent.Invoke(); }
    static void VisitFields(FieldVisitor& v, LogicTrigger& self);
};

class AnimationClipTrigger : public DoTrigger {
public:
    std::vector<Handle<Animation>> animations;
    int numAnimationRandom = 0;

    void Trigger() override;
    void TriggerAll();
    void TriggerRandom();
    static void VisitFields(FieldVisitor& v, AnimationClipTrigger& self);
};

class AnimationTrigger : public DoTrigger {
public:
    // Names holding this text are flashing effects, off while the player turned them off.
    static constexpr const char* kFlashMark = "flash";

    std::vector<Handle<Animator>> animators;
    std::string triggerName;

    void Trigger() override;
    static void VisitFields(FieldVisitor& v, AnimationTrigger& self);
};

// Fires on every beat of the music clock (the beat number is not used).
class AnimationTick : public AnimationTrigger, public music::ITickable {
public:
    void Tick(int /*beat*/) override { Trigger(); }
    static void VisitFields(FieldVisitor& v, AnimationTick& self) { AnimationTrigger::VisitFields(v, self); }
};

class TimeMusicTrigger : public MonoBehaviour {
public:
    float timeTrigger = 0.0f;
    std::vector<Handle<DoTrigger>> listTrigger;
    int numTriggerRandom = 0;
    bool isTriggered = false;

    // A skip to `time` past the trigger's time marks it fired without firing.
    void SkipAll(float time);
    // Skips every trigger of the scene (the round's skip operations).
    static void SkipAllInScene(float time);
    void TriggerAll();
    void TriggerRandom();
    void Update() override;
    static void VisitFields(FieldVisitor& v, TimeMusicTrigger& self);
};

class AnimationController : public MonoBehaviour {
public:
    std::vector<AssetRef<AnimationClip>> animationClips;   // each plays the state of its name
    Handle<Animator> animator;

    void Start() override;
    void PlayAnimation(const std::string& clip);
    void PlayRandomAnimation();
    static void VisitFields(FieldVisitor& v, AnimationController& self);
};

void RegisterTriggerComponents();

}  // namespace nf
