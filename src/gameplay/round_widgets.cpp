/*
 * Implements three independent stage components that share no state. GameCounter merges its scene
 * lists into events on waking, and Count searches them afterwards; ShakeRandom leaves its work to
 * one looping sequence tied to the component; ColliderDetector sends 2D and 3D contacts through
 * the same id check.
 */
#include "gameplay/round_widgets.hpp"

#include <algorithm>

#include "engine/text/text_format.hpp"
#include "engine/ui/graphic.hpp"
#include "gameplay/chart_actions.hpp"

namespace nf {

// ---- GameCounter ----

void GameCounter::VisitFields(FieldVisitor& v, GameCounter& self) {
    v.field("counterID", self.counterID);
    v.field("counterText", self.counterText);
    v.field("currentCount", self.currentCount);
    v.field("prefixCounterText", self.prefixCounterText);
    v.field("afterFixCounterText", self.afterFixCounterText);
    v.field("offsetCountDisplay", self.offsetCountDisplay);
    v.field("listEventRanges", self.sceneEventRanges);
    v.field("listEventTriggers", self.sceneEventTriggers);
}

void GameCounter::Awake() {
    for (size_t i = 0; i < sceneEventRanges.size(); ++i) {
        GameCounterEvent e;
        e.countMin = sceneEventRanges[i].x;
        e.countMax = sceneEventRanges[i].y;
        // The ranges lead: one without a trigger still becomes an event that fires nothing, and
        // surplus triggers are ignored.
        if (i < sceneEventTriggers.size()) e.trigger = sceneEventTriggers[i];
        listEvents.push_back(e);
    }
}

// Fires no event, so a counter can be reset quietly. The offset is for display only: a count of 4
// with offset 1 shows 5, while Count tests ranges against 4.
void GameCounter::SetCount(float value) {
    currentCount = value;
    if (Text* label = counterText.get())
        label->text = prefixCounterText + text::ToText(currentCount + offsetCountDisplay) + afterFixCounterText;
}

void GameCounter::Count(float amount) {
    const float value = currentCount + amount;
    SetCount(value);
    for (const GameCounterEvent& e : listEvents) {
        if (e.countMin <= value && value <= e.countMax) {
            if (DoTrigger* t = e.trigger.get()) t->Trigger();
            // Ends the search even when the event has no trigger. With ranges 0 to 10 and 10 to
            // 20, a count of 10 reaches only the first.
            return;
        }
    }
}

// ---- ShakeRandom ----

void ShakeRandom::VisitFields(FieldVisitor& v, ShakeRandom& self) {
    v.field("minTime", self.minTime);
    v.field("maxTime", self.maxTime);
    v.field("timeShake", self.timeShake);
    v.field("strengthRotate", self.strengthRotate);
}

void ShakeRandom::OnEnable() {
    // Enabling can happen many times; the flag keeps a second sequence from stacking on the first.
    if (started_) return;
    started_ = true;
    // Sorting the limits allows them to be entered the wrong way round. The pause is drawn once,
    // so every loop waits equally long: delay 4 and timeShake 1 make a 5 s loop.
    delay = Random::Range(std::min(minTime, maxTime), std::max(minTime, maxTime));
    Handle<Transform> t = transform();
    auto get = [t] { return t ? t->localEulerAngles() : glm::vec3(0.0f); };
    auto set = [t](glm::vec3 e) {
        if (Transform* tr = t.get()) tr->SetLocalEulerAngles(e);
    };
    Tweens::CreateSequence()
        .AppendInterval(delay)
        .Append(Tweens::Shake(get, set, timeShake, strengthRotate, chart_actions::SHAKE_VIBRATO, chart_actions::SHAKE_RANDOMNESS, true))
        .AsTween()
        .SetLoops(REPEATS)
        .SetTarget(this, [t] { return static_cast<bool>(t); });
}

// The sequence is targeted at this component, not at its transform, so it is killed by the same
// key.
void ShakeRandom::OnDestroy() { Tweens::KillByTarget(this); }

// ---- ColliderDetector ----

void ColliderDetector::VisitFields(FieldVisitor& v, ColliderDetector& self) {
    v.field("triggers", self.triggers);
    v.field("myID", self.myID);
    v.field("otherIDs", self.otherIDs);
}

void ColliderDetector::OnTriggerEnter(Collider* other) {
    if (other) OnContact(other->gameObject());
}

void ColliderDetector::OnTriggerEnter2D(Collider2D* other) {
    if (other) OnContact(other->gameObject());
}

void ColliderDetector::OnContact(SceneObject* other) {
    ColliderDetector* detector = other ? other->GetComponent<ColliderDetector>() : nullptr;
    if (!detector) return;
    // The check is one-sided: of two touching detectors, one may fire while the other does not
    // list its partner. An empty otherIDs never fires.
    if (std::find(otherIDs.begin(), otherIDs.end(), detector->myID) == otherIDs.end()) return;
    for (auto& h : triggers)
        if (DoTrigger* t = h.get()) t->Trigger();
}

}  // namespace nf
