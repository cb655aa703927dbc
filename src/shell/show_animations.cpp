/*
 * Animates an object into view each time it is enabled. Awake() records the shown pose and puts
 * the object in its hidden pose, OnEnable() tweens it back to the shown pose, and OnDisable()
 * stops the tweens and hides it again for the next time. ShowAnimation works on the anchored
 * position and can fade an image, while ShowAnimationTranform works on the local position of a
 * plain transform.
 */
#include "shell/show_animations.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace nf {
namespace {

constexpr float kShakeStrength = 10.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 45.0f;

// A template, because both components have these five fields under the same names.
template <class Self>
void VisitPose(FieldVisitor& v, Self& self) {
    v.field("timeAnim", self.timeAnim);
    v.field("maxZoom", self.maxZoom);
    v.field("minZoom", self.minZoom);
    v.field("maxWidth", self.maxWidth);
    v.field("maxHeight", self.maxHeight);
}

// The type is visited as an int, so a number outside 0 to last can come in. It is replaced by 1,
// because the switches in this file have no default case and would do nothing for it.
template <class E>
void VisitType(FieldVisitor& v, E& type, int last) {
    int t = static_cast<int>(type);
    v.field("showAnimType", t);
    if (t < 0 || t > last) t = 1;
    type = static_cast<E>(t);
}

}  // namespace

// ---- ShowAnimation ------------------------------------------------------------------------

void ShowAnimation::VisitFields(FieldVisitor& v, ShowAnimation& self) {
    VisitType(v, self.showAnimType, static_cast<int>(ShowAnimType::FADE));
    VisitPose(v, self);
    v.field("delayTime", self.delayTime);
}

// The shown pose has to be recorded before ToHidden() overwrites it. Without a rect transform
// animTarget stays empty, and the other methods then return without doing anything.
void ShowAnimation::Awake() {
    shownScale = gameObject()->transform()->localScale();
    animTarget = gameObject()->rectTransform();
    if (!animTarget) return;
    shownPosition = animTarget->anchoredPosition;
    ToHidden(0.0f, false);
}

// Zero seconds sets the pose at once, a longer time tweens towards it. The fadeOut flag matters
// only for a timed FADE. With a shown y of 100 and a maxHeight of 800, MOVE_FROM_BOTTOM ends at
// -700 and MOVE_FROM_TOP at 900.
void ShowAnimation::ToHidden(float seconds, bool fadeOut) {
    RectTransform* t = animTarget.get();
    if (!t) return;
    const glm::vec2 p = shownPosition;
    if (seconds <= 0.0f) {
        SetHiddenPose();
        return;
    }
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN: tw::Scale(t, shownScale * maxZoom, seconds); break;
        case ShowAnimType::ZOOM_OUT: tw::Scale(t, shownScale * minZoom, seconds); break;
        case ShowAnimType::SHAKE: break;
        case ShowAnimType::MOVE_FROM_BOTTOM: tw::AnchorPosY(t, p.y - maxHeight, seconds); break;
        case ShowAnimType::MOVE_FROM_TOP: tw::AnchorPosY(t, p.y + maxHeight, seconds); break;
        case ShowAnimType::MOVE_FROM_LEFT: tw::AnchorPosX(t, p.x - maxWidth, seconds); break;
        case ShowAnimType::MOVE_FROM_RIGHT: tw::AnchorPosX(t, p.x + maxWidth, seconds); break;
        case ShowAnimType::FADE:
            if (Image* img = gameObject()->GetComponent<Image>()) UiTweens::Fade(img, fadeOut ? 0.0f : 1.0f, seconds);
            break;
    }
}

// Uses animTarget without a check, so it must be called through ToHidden(), which has tested it.
// The moves change one axis and leave the other alone.
void ShowAnimation::SetHiddenPose() {
    RectTransform* t = animTarget.get();
    const glm::vec2 p = shownPosition;
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN: t->SetLocalScale(shownScale * maxZoom); break;
        case ShowAnimType::ZOOM_OUT: t->SetLocalScale(shownScale * minZoom); break;
        case ShowAnimType::SHAKE: break;
        case ShowAnimType::MOVE_FROM_BOTTOM: t->anchoredPosition.y = p.y - maxHeight; break;
        case ShowAnimType::MOVE_FROM_TOP: t->anchoredPosition.y = p.y + maxHeight; break;
        case ShowAnimType::MOVE_FROM_LEFT: t->anchoredPosition.x = p.x - maxWidth; break;
        case ShowAnimType::MOVE_FROM_RIGHT: t->anchoredPosition.x = p.x + maxWidth; break;
        case ShowAnimType::FADE:
            if (Image* img = gameObject()->GetComponent<Image>()) img->color.a = 1.0f;   // full opacity: no visible fade in
            break;
    }
}

// The tweens aim at the recorded pose and not at an offset from the current one, so the object
// ends in the right place wherever it starts.
void ShowAnimation::OnEnable() {
    RectTransform* t = animTarget.get();
    if (!t) return;
    // The delay applies only to the way in; HideAnimation() starts without it.
    auto delayed = [this](Tween tween) { tween.SetDelay(delayTime); };
    switch (showAnimType) {
        case ShowAnimType::ZOOM_IN:
        case ShowAnimType::ZOOM_OUT: delayed(tw::Scale(t, shownScale, timeAnim)); break;
        case ShowAnimType::SHAKE:
            delayed(tw::ShakeRotation(t, timeAnim, glm::vec3(kShakeStrength), kShakeVibrato, kShakeRandomness, true));
            break;
        case ShowAnimType::MOVE_FROM_BOTTOM:
        case ShowAnimType::MOVE_FROM_TOP: delayed(tw::AnchorPosY(t, shownPosition.y, timeAnim)); break;
        case ShowAnimType::MOVE_FROM_LEFT:
        case ShowAnimType::MOVE_FROM_RIGHT: delayed(tw::AnchorPosX(t, shownPosition.x, timeAnim)); break;
        case ShowAnimType::FADE:
            if (Image* img = gameObject()->GetComponent<Image>()) delayed(UiTweens::Fade(img, 1.0f, timeAnim));
            break;
    }
}

void ShowAnimation::OnDisable() {
    if (!animTarget) return;
    // Stopped first, since a tween still running would pull the object out of the hidden pose set
    // next.
    tw::Kill(animTarget.get());
    ToHidden(0.0f, false);
}

// Plays the way out, with FADE going to zero opacity here. The object stays active afterwards, so
// deactivating it is left to the caller.
void ShowAnimation::HideAnimation() { ToHidden(timeAnim, true); }

// ---- ShowAnimationTranform ----------------------------------------------------------------

void ShowAnimationTranform::VisitFields(FieldVisitor& v, ShowAnimationTranform& self) {
    // The range ends at MOVE_FROM_RIGHT because this component has no fade.
    VisitType(v, self.showAnimType, static_cast<int>(ShowTransformAnimType::MOVE_FROM_RIGHT));
    VisitPose(v, self);
}

// OnDisable() is used to take the hidden pose, and it reads the shown scale and position, so both
// are recorded first.
void ShowAnimationTranform::Awake() {
    Transform* t = gameObject()->transform();
    shownScale = t->localScale();
    shownPosition = {t->localPosition().x, t->localPosition().y};
    OnDisable();
}

void ShowAnimationTranform::OnEnable() {
    Transform* t = gameObject()->transform();
    switch (showAnimType) {
        case ShowTransformAnimType::ZOOM_IN:
        case ShowTransformAnimType::ZOOM_OUT: tw::Scale(t, shownScale, timeAnim); break;
        case ShowTransformAnimType::SHAKE:
            tw::ShakeRotation(t, timeAnim, glm::vec3(kShakeStrength), kShakeVibrato, kShakeRandomness, true);
            break;
        case ShowTransformAnimType::MOVE_FROM_BOTTOM:
        case ShowTransformAnimType::MOVE_FROM_TOP: tw::LocalMoveY(t, shownPosition.y, timeAnim); break;
        case ShowTransformAnimType::MOVE_FROM_LEFT:
        case ShowTransformAnimType::MOVE_FROM_RIGHT: tw::LocalMoveX(t, shownPosition.x, timeAnim); break;
    }
}

void ShowAnimationTranform::OnDisable() {
    Transform* t = gameObject()->transform();
    tw::Kill(t);
    // Starts from the current position, so a move replaces only its own axis and z is kept. With a
    // shown x of 0 and a maxWidth of 1000, MOVE_FROM_LEFT waits at -1000.
    glm::vec3 pos = t->localPosition();
    switch (showAnimType) {
        // Zoom and shake return early because they leave the position as it is.
        case ShowTransformAnimType::ZOOM_IN: t->SetLocalScale(shownScale * maxZoom); return;
        case ShowTransformAnimType::ZOOM_OUT: t->SetLocalScale(shownScale * minZoom); return;
        case ShowTransformAnimType::SHAKE: return;
        case ShowTransformAnimType::MOVE_FROM_BOTTOM: pos.y = shownPosition.y - maxHeight; break;
        case ShowTransformAnimType::MOVE_FROM_TOP: pos.y = shownPosition.y + maxHeight; break;
        case ShowTransformAnimType::MOVE_FROM_LEFT: pos.x = shownPosition.x - maxWidth; break;
        case ShowTransformAnimType::MOVE_FROM_RIGHT: pos.x = shownPosition.x + maxWidth; break;
    }
    t->SetLocalPosition(pos);
}

}  // namespace nf
