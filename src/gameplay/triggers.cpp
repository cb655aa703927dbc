/*
 * Implements the reactions that scenes wire together, most of them a list of handles fired in full
 * or as a random selection. FireAll and FireRandom carry that choice for both animation clips and
 * timed triggers, and skip entries whose object is gone. TimeMusicTrigger compares the round's
 * play time with its own on each Update and uses isTriggered to fire once, a flag the skip methods
 * set as well. AnimationController depends on Start having found its animator.
 */
#include "gameplay/triggers.hpp"

#include <algorithm>

#include "foundation/common_extensions.hpp"
#include "foundation/random_source.hpp"
#include "gameplay/game_controller.hpp"
#include "foundation/setting_store.hpp"

namespace nf {

namespace {

// Fires every present entry in list order.
template <class T, class Fire>
void FireAll(const std::vector<Handle<T>>& list, Fire fire) {
    for (const Handle<T>& h : list)
        if (T* t = h.get()) fire(*t);
}

// Shuffles a copy of the list, clamps `count` to its length (written back: the clamp stays
// for later firings) and fires the first `count` present entries of the shuffled list.
template <class T, class Fire>
void FireRandom(const std::vector<Handle<T>>& list, int& count, Fire fire) {
    // Shuffling a copy keeps the wired order intact for the fire-all path.
    std::vector<Handle<T>> shuffled = list;
    ListRandomizer::Shuffle(shuffled);
    // A count of 5 over 3 entries becomes 3 and stays 3. An absent entry among those chosen still
    // uses up its place, so fewer may fire.
    count = std::min(count, int(shuffled.size()));
    for (int i = 0; i < count; ++i)
        if (T* t = shuffled[size_t(i)].get()) fire(*t);
}

void PlayClip(Animation& a) { a.Play(); }
void FireTrigger(DoTrigger& t) { t.Trigger(); }

}  // namespace

// ---- LogicTrigger ----

void LogicTrigger::Awake() {
    // A new event has to be added to this list as well as to VisitFields.
    for (UiEvent<>* e : {&OnTrigger, &OnStart, &OnEnableEvent, &OnDisableEvent, &OnDestroyEvent}) e->owner = gameObject();
}

void LogicTrigger::VisitFields(FieldVisitor& v, LogicTrigger& self) {
    VisitEvent(v, "OnTrigger", self.OnTrigger);
    VisitEvent(v, "OnStart", self.OnStart);
    VisitEvent(v, "OnEnableEvent", self.OnEnableEvent);
    VisitEvent(v, "OnDisableEvent", self.OnDisableEvent);
    VisitEvent(v, "OnDestroyEvent", self.OnDestroyEvent);
}

// ---- AnimationClipTrigger ----

void AnimationClipTrigger::Trigger() {
    // Below 1, the default 0 included, means the whole list; 1 or more is the size of the random
    // selection.
    if (numAnimationRandom < 1) TriggerAll();
    else TriggerRandom();
}
void AnimationClipTrigger::TriggerAll() { FireAll(animations, &PlayClip); }
void AnimationClipTrigger::TriggerRandom() { FireRandom(animations, numAnimationRandom, &PlayClip); }

void AnimationClipTrigger::VisitFields(FieldVisitor& v, AnimationClipTrigger& self) {
    v.field("animations", self.animations);
    v.field("numAnimationRandom", self.numAnimationRandom);
}

// ---- AnimationTrigger ----

void AnimationTrigger::Trigger() {
    // The mark matches anywhere in the name and is case-sensitive: "red_flash" is held back while
    // flashing is off, "Flash" is not.
    if (triggerName.find(kFlashMark) != std::string::npos && !SettingStore::isFlashLightEnable()) return;
    // The parameter check lets one name serve a mixed list, in which some animators lack it.
    for (const Handle<Animator>& h : animators)
        if (Animator* a = h.get(); a && a->HasParameter(triggerName)) a->SetTrigger(triggerName);
}

void AnimationTrigger::VisitFields(FieldVisitor& v, AnimationTrigger& self) {
    v.field("animators", self.animators);
    v.field("triggerName", self.triggerName);
}

// ---- TimeMusicTrigger ----

void TimeMusicTrigger::SkipAll(float time) {
    // The comparison is strict, as in Update: a skip to 30 s marks a trigger at 29.5 but leaves
    // one at exactly 30 to fire when play time moves past it.
    if (time > timeTrigger && !isTriggered) isTriggered = true;
}

void TimeMusicTrigger::SkipAllInScene(float time) {
    for (TimeMusicTrigger* t : FindObjectsOfType<TimeMusicTrigger>(true)) t->SkipAll(time);
}

void TimeMusicTrigger::TriggerAll() { FireAll(listTrigger, &FireTrigger); }
void TimeMusicTrigger::TriggerRandom() { FireRandom(listTrigger, numTriggerRandom, &FireTrigger); }

void TimeMusicTrigger::Update() {
    if (isTriggered) return;
    GameController* round = GameController::THIS.get();
    // Until the round and its music exist the trigger just waits, still unfired.
    if (!round || !round->musicController) return;
    if (round->musicController->GetPlayTime() > timeTrigger) {
        // The flag is set before firing, so nothing the list sets off can make this trigger fire
        // again.
        isTriggered = true;
        if (numTriggerRandom < 1) TriggerAll();
        else TriggerRandom();
    }
}

// isTriggered is state of the run and is left out here.
void TimeMusicTrigger::VisitFields(FieldVisitor& v, TimeMusicTrigger& self) {
    v.field("timeTrigger", self.timeTrigger);
    v.field("listTrigger", self.listTrigger);
    v.field("numTriggerRandom", self.numTriggerRandom);
}

// ---- AnimationController ----

void AnimationController::Start() { animator = GetComponent<Animator>(); }

void AnimationController::PlayAnimation(const std::string& clip) {
    // Before Start, or on an object without an animator, the request does nothing.
    if (Animator* a = animator.get()) a->Play(clip);
}

void AnimationController::PlayRandomAnimation() {
    if (animationClips.empty()) return;
    // The index is used unchecked, so the range must leave out its upper bound: 3 clips allow 0 to
    // 2. The early return above covers the empty list.
    const int index = SharedRandomRange(0, int(animationClips.size()));
    if (const AnimationClip* clip = animationClips[size_t(index)].get()) PlayAnimation(clip->name);
}

void AnimationController::VisitFields(FieldVisitor& v, AnimationController& self) {
    v.field("animationClips", self.animationClips);
}

void RegisterTriggerComponents() {
    ComponentRegistry::Register<LogicTrigger>("LogicTrigger");
    ComponentRegistry::Register<AnimationClipTrigger>("AnimationClipTrigger");
    ComponentRegistry::Register<AnimationTrigger>("AnimationTrigger");
    // AnimationTick needs its own entry although it shares all its fields with AnimationTrigger.
    ComponentRegistry::Register<AnimationTick>("AnimationTick");
    ComponentRegistry::Register<TimeMusicTrigger>("TimeMusicTrigger");
    ComponentRegistry::Register<AnimationController>("AnimationController");
}

}  // namespace nf
