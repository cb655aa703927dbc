// The stage's animation objects (start, end and lose lists): playing one to its end, and the
// skip button's two ways of passing over them.
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_components.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/in_game_animation_control.hpp"
#include "gameplay/map_data.hpp"

namespace nf {

namespace {
// Adds the control when the object has none, so the played mark has a place to stay between calls.
InGameAnimationControl& ControlOf(SceneObject& obj) {
    if (auto* c = obj.GetComponent<InGameAnimationControl>()) return *c;
    return *obj.AddComponent<InGameAnimationControl>();
}

// Seconds an animator's clip plays: its first clip's length at the current state's speed.
// A state speed of 0 (or one that is not a number) would never end: the clip plays at speed 1.
float AnimatorSeconds(const Animator& anim) {
    // A 2-second clip at speed 0.5 takes 4 seconds. A negative speed counts by its size, and no
    // clip gives 0.
    const auto& clips = anim.animationClips();
    const float length = clips.empty() || !clips.front() ? 0.0f : clips.front()->length;
    float speed = anim.GetCurrentAnimatorStateInfo(0).speed;
    // Written as a negated comparison so that NaN, which fails every comparison, is caught along
    // with 0.
    if (!(std::fabs(speed) > 0.0f) || !std::isfinite(speed)) {
        Debug::LogWarning("RunAnimation: state speed " + std::to_string(speed) + " of " + anim.gameObject()->name +
                          " plays its clip at speed 1");
        speed = 1.0f;
    }
    const float seconds = length / std::fabs(speed);
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}
}  // namespace

Coroutine GameController::RunAnimation(Handle<SceneObject> obj) {
    SceneObject* o = obj.get();
    if (!o) {
        Debug::LogError("Co animation null hoac khong hop le");
        co_return;
    }
    InGameAnimationControl& control = ControlOf(*o);
    if (control.isPlayed) co_return;
    // Set before the wait, not after it: a skip pressed during playback must see this object as
    // played, or it would run it again from the start.
    control.isPlayed = true;
    if (o->GetComponent<Animator>()) {
        o->SetActive(true);
        Animator* anim = o->GetComponent<Animator>();
        co_yield WaitForSeconds{anim ? AnimatorSeconds(*anim) : 0.0f};
        // The handle is asked again because the object may have been destroyed during the wait.
        if (SceneObject* still = obj.get()) still->SetActive(false);
        co_return;
    }
    if (o->GetComponent<VideoPlayer>()) {
        o->SetActive(true);
        VideoPlayer* video = o->GetComponent<VideoPlayer>();
        video->Play();
        const double length = video->length();
        co_yield WaitForSeconds{std::isfinite(length) && length > 0.0 ? static_cast<float>(length) : 0.0f};
        if (SceneObject* still = obj.get()) {
            if (auto* v = still->GetComponent<VideoPlayer>()) v->Pause();
            still->SetActive(false);
        }
        co_return;
    }
    Debug::LogError("Co animation null hoac khong hop le");
}

Coroutine GameController::SkipAnimationsRoutine() {
    // A copy, because the routine waits inside the loop and the member list may change meanwhile.
    const std::vector<Handle<SceneObject>> list = playingAnimations;
    for (const Handle<SceneObject>& h : list) {
        SceneObject* o = h.get();
        if (!o) continue;
        // Objects that SkipAnimation() left unmarked still play in full; the rest are only hidden.
        if (!ControlOf(*o).isPlayed) co_yield RunAnimation(h);
        else o->SetActive(false);
    }
    if (gameUI) gameUI->EndAnimation();
    if (afterAnimations) afterAnimations();
}

// Marks the coming animations as played up to the first that may not be ignored, then restarts the
// list. Take A playing, B ignorable, C not, D ignorable: the first press hides A and B and plays
// C, then D. A second press during C passes over C, since it is already marked, and over D, which
// ends the list.
void GameController::SkipAnimation() {
    if (!animationRoutine.running()) return;
    for (const Handle<SceneObject>& h : playingAnimations) {
        SceneObject* o = h.get();
        if (!o) continue;
        InGameAnimationControl& c = ControlOf(*o);
        if (c.isPlayed) continue;
        if (!c.canIgnore) break;
        c.isPlayed = true;
    }
    StopCoroutine(animationRoutine);
    animationRoutine = StartCoroutine(SkipAnimationsRoutine());
}

void GameController::SkipAnimationOld() {
    if (afterAnimations) afterAnimations();
    StopCoroutine(animationRoutine);
    if (MapData* stage = mapData.get()) {
        // Hides the objects of all three lists whatever their canIgnore says, and leaves their
        // played marks as they are.
        for (auto* list : {&stage->listStartAnimation, &stage->listEndAnimation, &stage->listLoseAnimation})
            for (const Handle<SceneObject>& h : *list)
                if (SceneObject* o = h.get()) o->SetActive(false);
    }
    if (gameUI) gameUI->EndAnimation();
}

}  // namespace nf
