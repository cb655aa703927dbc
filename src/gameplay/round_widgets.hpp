#pragma once
// Small stage widgets that animate decorations through scene triggers, without code of their
// own: a counter that fires a trigger for the range its value lands in, a random periodic
// rotation shake, and a contact detector that fires triggers when two tagged objects touch.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "foundation/do_trigger.hpp"

namespace nf {

class Text;

struct GameCounterEvent {
    float countMin = 0.0f;
    float countMax = 0.0f;
    Handle<DoTrigger> trigger;
};

class GameCounter : public MonoBehaviour {
public:
    std::string counterID;  // for scene authors only
    Handle<Text> counterText;
    float currentCount = 0.0f;
    std::string prefixCounterText, afterFixCounterText;
    float offsetCountDisplay = 0.0f;
    std::vector<GameCounterEvent> listEvents;
    // In scene files the events are two parallel lists: "listEventRanges" ([min, max] each)
    // and "listEventTriggers"; they become listEvents when the component wakes.
    std::vector<glm::vec2> sceneEventRanges;
    std::vector<Handle<DoTrigger>> sceneEventTriggers;

    // Sets the value and shows prefix + (value + offset) + suffix on the label, when there is one.
    void SetCount(float value);
    // Adds to the value; the first event whose range holds the new value (ends included) fires.
    void Count(float amount);

    static void VisitFields(FieldVisitor& v, GameCounter& self);

protected:
    void Awake() override;
};

class ShakeRandom : public MonoBehaviour {
public:
    static constexpr int REPEATS = 1000;
    float minTime = 3.0f, maxTime = 6.0f;
    float timeShake = 1.0f;
    glm::vec3 strengthRotate{0.0f, 0.0f, 70.0f};
    float delay = 4.0f;  // chosen when the object first becomes active

    static void VisitFields(FieldVisitor& v, ShakeRandom& self);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool started_ = false;
};

class ColliderDetector : public MonoBehaviour, public ITriggerListener, public ITriggerListener2D {
public:
    std::vector<Handle<DoTrigger>> triggers;
    std::string myID;
    std::vector<std::string> otherIDs;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    // Fires every trigger, in order, when `other` carries a detector whose id is one of otherIDs.
    void OnContact(SceneObject* other);

    static void VisitFields(FieldVisitor& v, ColliderDetector& self);
};

}  // namespace nf
