/*
 * Turns stage events into animator triggers, playback speeds and body tints. The singing, miss and
 * idle calls all end in FireIfPresent, which sets the trigger and records it. Awake looks up the
 * body renderer that the tint, alpha, sorting and position methods use; each of them copes with
 * its absence. PlayAnimation raises isPlayingAnimation, which makes the pose calls and Idle return
 * at once until the delayed call carrying the newest serial clears it.
 */
#include "progression/character.hpp"

#include <algorithm>

#include "engine/gfx/gfx_tweens.hpp"
#include "foundation/delayed_call.hpp"
#include "foundation/game_constants.hpp"

namespace nf {

namespace {

const char* const kSingLongSpeed = "SingLongSpeed";
const char* const kSingLongStart = "SingLongStart";
const char* const kSingLongEnd = "SingLongEnd";

}  // namespace

// Applying this twice gives the first direction back, and values outside 0..7 pass through
// unchanged.
int Character::MirrorDirection(int direction) {
    switch (direction) {
        case 0: return 3;
        case 3: return 0;
        case 4: return 7;
        case 7: return 4;
        default: return direction;
    }
}

// ---- creation ----

SpriteRenderer* Character::FindBodyRenderer() const {
    SceneObject* self = gameObject();
    if (!self) return nullptr;
    if (auto* own = self->GetComponent<SpriteRenderer>()) return own;
    Transform* t = self->transform();
    // The first child in order that yields a renderer wins, so reordering the children can change
    // which sprite gets tinted.
    for (int i = 0; i < t->childCount(); ++i) {
        SceneObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (auto* sr = child->GetComponentInChildren<SpriteRenderer>(false)) return sr;
    }
    if (Transform* named = t->Find("sprite")) return named->gameObject()->GetComponent<SpriteRenderer>();
    return nullptr;
}

void Character::Awake() {
    // An animator assigned beforehand is kept; the search runs only when there is none.
    if (!animator) animator = gameObject()->GetComponentInChildren<Animator>(true);
    bodyRenderer = FindBodyRenderer();
    SpriteRenderer* body = bodyRenderer.get();
    if (!body) return;
    if (!color) color = JmbColor{};
    body->color = color->ToColor();
    // Only the drawing is switched off here: a hidden figure still has its renderer, so poses,
    // tints and positions go on working.
    body->SetEnabled(GameConstants::ISSHOWCHAR > 0);
}

// ---- animator parameters ----

Animator* Character::Anim() const { return animator.get(); }

bool Character::HasParameter(const std::string& name) const {
    Animator* a = Anim();
    return a && a->HasParameter(name);
}

bool Character::FireIfPresent(const std::string& name) {
    if (!HasParameter(name)) return false;
    Anim()->SetTrigger(name);
    lastTrigger = name;
    firedTriggers.push_back(name);
    return true;
}

// Mirroring happens inside each attempt, so the retry passes on the unmirrored direction; passing
// d would mirror it twice. On a swapped figure direction 4 tries pose 7 first, then 4 & 3 = 0,
// which is mirrored to pose 3. The retry turns fallBack off, so there is at most one.
void Character::FirePose(const std::string& prefix, int direction, bool fallBack) {
    const int d = isSwapCharacter ? MirrorDirection(direction) : direction;
    if (FireIfPresent(prefix + std::to_string(d))) return;
    if (fallBack && direction > 3) FirePose(prefix, direction & 3, false);
}

// Clears long-sing triggers the animator has not consumed yet, so that one left from an earlier
// note cannot fire late. The record in firedTriggers is left as it is.
void Character::ResetSingLongTriggers() {
    Animator* a = Anim();
    if (!a) return;
    for (int i = 0; i < kDirections; ++i) {
        for (const char* prefix : {kSingLongStart, kSingLongEnd}) {
            const std::string name = prefix + std::to_string(i);
            if (a->HasParameter(name)) a->ResetTrigger(name);
        }
    }
}

// Replaces whatever tint is showing, including the one left by MissNote, and writes the base alpha
// along with the colour.
void Character::ApplyBaseTint() {
    SpriteRenderer* body = bodyRenderer.get();
    if (!body) return;
    if (!color) color = JmbColor{};
    body->color = color->ToColor();
}

// ---- poses ----

void Character::Sing(int direction) {
    if (isPlayingAnimation) return;
    FirePose("Sing", direction, true);
    ApplyBaseTint();
}

void Character::SingLongStart(int direction) {
    if (isPlayingAnimation) return;
    // Has to come before FirePose, since resetting afterwards would clear the trigger just set.
    ResetSingLongTriggers();
    FirePose(kSingLongStart, direction, true);
    ApplyBaseTint();
}

void Character::SingLongEnd(int direction) {
    if (isPlayingAnimation) return;
    ResetSingLongTriggers();
    // No tint is applied here, so a miss colour shown during the hold stays until the next Sing,
    // SingLongStart or Idle.
    FirePose(kSingLongEnd, direction, true);
}

void Character::MissNote(int direction) {
    if (isPlayingAnimation) return;
    // A missing pose does not end the miss: the tint below is applied even when no trigger was
    // set.
    FirePose("MissNote", direction, false);
    SpriteRenderer* body = bodyRenderer.get();
    if (!body) return;
    // The alpha comes from the base tint and not from the miss colour, so a half-transparent
    // figure stays half-transparent on a miss.
    const float alpha = color ? color->a : 1.0f;
    body->color = Color(colorChangeWhenMiss.r, colorChangeWhenMiss.g, colorChangeWhenMiss.b, alpha);
}

void Character::Idle(int bpm) {
    if (isPlayingAnimation || !bodyRenderer) return;
    FireIfPresent("Idle");
    // Called on every beat, but it returns early while the bpm is unchanged, so the clip search
    // runs only on a tempo change.
    UpdateAnimationSpeed(bpm);
    ApplyBaseTint();
}

// An empty or unknown clip name gives 0, and the speed computed from it is then 0 as well.
float Character::ClipLength(const std::string& clipName) const {
    Animator* a = Anim();
    if (!a || clipName.empty()) return 0.0f;
    for (const auto& clip : a->animationClips())
        if (clip && clip->name == clipName) return clip->length;
    return 0.0f;
}

void Character::UpdateAnimationSpeed(int bpm) {
    const float beats = static_cast<float>(bpm);
    if (beats == currentBpm || bpm <= 0) return;
    Animator* a = Anim();
    const float beatLength = 60.0f / beats;
    // Scales the clip to the beat: at 120 bpm a beat lasts 0.5 s, so a 1 s clip with scale 1 gets
    // speed 2 and fills one beat. With scale 0.5 it gets speed 1 and spans two.
    idleSpeed = ClipLength(idleClip) * idleSpeedScale / beatLength;
    if (a && a->HasParameter("IdleSpeed")) a->SetFloat("IdleSpeed", idleSpeed);
    for (int i = 0; i < kDirections; ++i) {
        const std::string name = kSingLongSpeed + std::to_string(i);
        // singLongClip may hold fewer than eight names; directions beyond its end keep the speed
        // they have.
        if (!a || !a->HasParameter(name) || i >= static_cast<int>(singLongClip.size())) continue;
        a->SetFloat(name, ClipLength(singLongClip[i]) / beatLength);
    }
    currentBpm = beats;
}

// ---- one-shot animations ----

void Character::PlayAnimation(const AnimationClip& clip) {
    isPlayingAnimation = true;
    if (Animator* a = Anim()) a->Play(clip.name);
    // Only the call of the newest one-shot ends the one-shot state: an earlier clip's call
    // must not cut a later one short.
    const int serial = ++animationSerial_;
    // The delayed call holds a handle instead of the bare pointer, because the figure may be gone
    // when the delay ends.
    Handle<Character> self = this;
    StartCoroutine(DelayedCall::InvokeAfterDelay(clip.length, [self, serial] {
        if (Character* c = self.get()) c->OnAnimationFinished(serial);
    }));
}

void Character::OnAnimationFinished(int serial) {
    // A 2 s clip gets serial 1 and a 1 s clip started 0.5 s later gets serial 2: the state ends at
    // 1.5 s, and the first clip's call at 2 s changes nothing.
    if (serial == animationSerial_) isPlayingAnimation = false;
}

void Character::PlayAnimationByName(const std::string& name) {
    Animator* a = Anim();
    if (!a) return;
    const auto clips = a->animationClips();  // a copy: playing may not change the list, but be safe
    bool any = false;
    for (const auto& clip : clips) {
        if (clip && clip->name == name) {
            PlayAnimation(*clip);
            any = true;
        }
    }
    if (any) return;
    // Partial matches count only when no name matched exactly. If several clips match, each is
    // started in turn, and the last one in the list holds the newest serial.
    for (const auto& clip : clips)
        if (clip && clip->name.find(name) != std::string::npos) PlayAnimation(*clip);
}

void Character::ChangeAnimator(std::shared_ptr<AnimatorController> controller) {
    Animator* a = Anim();
    if (!a) return;
    a->SetRuntimeAnimatorController(std::move(controller));
    // Zero differs from every positive bpm, so the next beat writes the speeds again even at the
    // same tempo.
    currentBpm = 0.0f;  // the new controller starts with its default speeds
}

// ---- tints and drawing order ----

void Character::SetColor(const JmbColor& c) {
    // Stored before the renderer check, so a colour given before Awake is picked up there.
    color = c;
    SpriteRenderer* body = bodyRenderer.get();
    if (!body) return;
    if (c.time > 0.0f) TweenColor(*body, c.ToColor(), c.time);
    else body->color = c.ToColor();
}

float Character::GetAlpha() const {
    SpriteRenderer* body = bodyRenderer.get();
    return body ? body->color.a : 1.0f;
}

// Changes the drawn colour only, not the base tint, so the next ApplyBaseTint or MissNote replaces
// this alpha.
void Character::SetAlpha(float alpha) {
    if (SpriteRenderer* body = bodyRenderer.get()) body->color.a = alpha;
}

int Character::GetSortingOrder() const {
    SpriteRenderer* body = bodyRenderer.get();
    return body ? body->sortingOrder : sortingOrder;
}

void Character::SetSortingOrder(int order) {
    sortingOrder = order;
    if (SpriteRenderer* body = bodyRenderer.get()) body->sortingOrder = order;
}

// ---- places ----

bool Character::HasTag(const std::string& t) const {
    return tag == t || std::find(tags.begin(), tags.end(), t) != tags.end();
}

glm::vec3 Character::GetFootPosition() const {
    if (Transform* foot = footTranform.get()) return foot->position();
    return transform()->position();
}

void Character::SetPosition(const glm::vec3& point) {
    glm::vec3 current = transform()->position();
    // Keeps the offset between foot and origin: with the origin at y 5 and the foot at y 3, a
    // target of y 0 puts the origin at y 2.
    transform()->SetPosition(point - (GetFootPosition() - current));
}

glm::vec3 Character::GetCenterPosition() const {
    SpriteRenderer* body = bodyRenderer.get();
    return body ? body->bounds().center : transform()->position();
}

glm::vec3 Character::GetBottomPosition() const {
    SpriteRenderer* body = bodyRenderer.get();
    if (!body) return transform()->position();
    const Bounds b = body->bounds();
    return b.center - glm::vec3(0.0f, b.size.y * 0.5f, 0.0f);
}

glm::vec3 Character::GetLeftPosition() const { return GetCenterPosition() - glm::vec3(offsetShowCam, 0.0f, 0.0f); }
glm::vec3 Character::GetRightPosition() const { return GetCenterPosition() + glm::vec3(offsetShowCam, 0.0f, 0.0f); }

void Character::VisitFields(FieldVisitor& v, Character& self) {
    v.field("animator", self.animator);
    v.field("idleClip", self.idleClip);
    v.field("singLongClip", self.singLongClip);
    v.field("idleSpeedScale", self.idleSpeedScale);
    v.field("icon", self.icon);
    v.field("iconDie", self.iconDie);
    v.field("offsetShowCam", self.offsetShowCam);
    v.field("footTranform", self.footTranform);
    v.field("focusCameraTranform", self.focusCameraTranform);
    v.field("isHeroPrefab", self.isHeroPrefab);
    v.field("characterSelectionScale", self.characterSelectionScale);
    v.field("colorChangeWhenMiss", self.colorChangeWhenMiss);
    v.field("isSwapCharacter", self.isSwapCharacter);
    v.field("tag", self.tag);
    v.field("tags", self.tags);
    v.field("isCustomHealthBarColor", self.isCustomHealthBarColor);
    v.field("healthBarColor", self.healthBarColor);
    v.field("sortingOrder", self.sortingOrder);
}

}  // namespace nf
