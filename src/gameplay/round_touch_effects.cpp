// The visible answer to a touch: lane animations of the tap areas, pooled touch effects and
// judgement texts, the paired-chord button groups, tap-area replacement and the layout's
// rescaling to the camera.
#include <algorithm>
#include <cmath>

#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/image_animate.hpp"
#include "gameplay/map_data.hpp"
#include "foundation/setting_store.hpp"
#include "gameplay/touch_effect.hpp"
#include "music/stage_health.hpp"
#include "platform/services.hpp"

namespace nf {

namespace {
// Lane animation bounce: how far a lane animation dips and how long each half takes.
constexpr float LANE_DIP = 0.18f;
constexpr float LANE_DIP_SECONDS = 0.1f;
// Judgement texts: where a new one stands and its scale.
constexpr glm::vec3 JUDGEMENT_TEXT_POSITION{0.0f, -2.0f, 0.0f};
constexpr float JUDGEMENT_TEXT_SCALE = 1.3f;
// Paired chords light the button groups while their boxes are between these heights.
constexpr float GROUP_LOW_Y = -3.0f;
constexpr float GROUP_HIGH_Y = 1.0f;

// Gives null for a lane outside the list or an empty handle. Bounce, Hold and Release accept null,
// so callers pass lane numbers unchecked.
ImageAnimate* LaneAt(const std::vector<Handle<ImageAnimate>>& list, int lane) {
    if (lane < 0 || lane >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(lane)].get();
}

// The tween outlives this call, so it keeps a handle and tests it at each read and write: the
// animation can be destroyed halfway, for instance when ChangeTapArea swaps its area. The
// transform is set as the target because Bounce, Hold and Release kill running tweens by that same
// transform; two live tweens would fight over one height.
Tween MoveLocalY(ImageAnimate* anim, float y) {
    Handle<Transform> h = anim->transform();
    return Tweens::To([h] { return h ? h->localPosition().y : 0.0f; },
                      [h](float v) {
                          if (Transform* t = h.get()) {
                              // Reads the position back and changes only y, so x and z set
                              // elsewhere survive.
                              glm::vec3 p = t->localPosition();
                              p.y = v;
                              t->SetLocalPosition(p);
                          }
                      },
                      y, LANE_DIP_SECONDS)
        .SetTarget(h.get(), [h] { return static_cast<bool>(h); });
}

// Plays once and dips to `dip` and back.
void Bounce(ImageAnimate* anim, float dip) {
    if (!anim) return;
    anim->isLoop = false;
    anim->Play();
    Tweens::KillByTarget(anim->transform());
    // A handle again, since the animation may be gone by the time the dip ends and the way back
    // should start.
    Handle<ImageAnimate> h = anim;
    MoveLocalY(anim, dip).OnComplete([h] {
        if (ImageAnimate* a = h.get()) MoveLocalY(a, 0.0f);
    });
}

// Loops the animation and stays at `dip` until Release. A Bounce on the same lane also ends the
// hold, because it clears isLoop, kills the tween and returns to 0.
void Hold(ImageAnimate* anim, float dip) {
    if (!anim) return;
    anim->isLoop = true;
    anim->Play();
    Tweens::KillByTarget(anim->transform());
    MoveLocalY(anim, dip);
}

// Moves back from the current height, so a hold let go halfway down turns round there.
void Release(ImageAnimate* anim) {
    if (!anim) return;
    anim->Stop();
    Tweens::KillByTarget(anim->transform());
    MoveLocalY(anim, 0.0f);
}

// An animation's place in this list is the lane number LaneAt looks up, so the order of the area's
// children decides which lane each one answers. An animation on the area itself is left out, as it
// would take up a lane number.
std::vector<Handle<ImageAnimate>> LaneAnimationsOf(SceneObject* area) {
    std::vector<Handle<ImageAnimate>> out;
    if (!area) return out;
    for (ImageAnimate* a : area->GetComponentsInChildren<ImageAnimate>(true))
        if (a->gameObject() != area) out.emplace_back(a);
    return out;
}
}  // namespace

// ---- lane animations ----

void GameController::PlayTouchAnim(int lane, bool upward) {
    Bounce(LaneAt(listTouchEffect, lane), -LANE_DIP);
    // The second list moves with the opposite sign: 0.18 up while the touched lane goes 0.18 down.
    if (upward) Bounce(LaneAt(listNoteTargetEffect, lane), LANE_DIP);
}

// A miss moves the touched lane only, whichever way the notes run.
void GameController::PlayTouchAnimMiss(int lane, bool /*upward*/) { Bounce(LaneAt(listTouchEffect, lane), -LANE_DIP); }

void GameController::StartLoopTouchAnim(int lane, bool upward) {
    Hold(LaneAt(listTouchEffect, lane), -LANE_DIP);
    if (upward) Hold(LaneAt(listNoteTargetEffect, lane), LANE_DIP);
}

// Needs the same `upward` as the matching StartLoopTouchAnim: false after true would leave the
// target lane looping and raised. The haptics call takes no lane, so it runs at the end of each
// hold.
void GameController::StopLoopTouchAnime(int lane, bool upward) {
    Release(LaneAt(listTouchEffect, lane));
    if (upward) Release(LaneAt(listNoteTargetEffect, lane));
    platform::Services::Haptics().Stop();
}

// ---- touch effects and judgement texts ----

void GameController::addTouchEffect(BoxBase& box, glm::vec3 position, int lane, SceneObject* effectTemplate) {
    if (!SettingStore::IsShowNoteSplash()) return;
    // The caller's template wins, then the map's own tap effect, then the round's default.
    SceneObject* tmpl = effectTemplate ? effectTemplate
                        : mapData && mapData->tapEffect ? mapData->tapEffect.get()
                                                        : touchEffectTemplate.get();
    if (!tmpl) return;
    const TouchEffect* tmplEffect = tmpl->GetComponent<TouchEffect>();
    // Templates with the same id share one pool, so an object taken from it may have been made
    // from another template. Effects that look different need different ids.
    const std::string key = tmplEffect ? tmplEffect->id : std::string();
    std::unique_ptr<ObjectPool>& slot = touchEffectPoolHash[key];
    if (!slot) slot = std::make_unique<ObjectPool>();
    // The pool sits behind a unique_ptr, so this pointer, which the return coroutine keeps across
    // its wait, stays valid when the hash grows and moves its slots.
    ObjectPool* pool = slot.get();
    SceneObject* obj = pool->TakeFromPool();
    // A new object is made only when the pool has none to give, and is then entered as active so
    // the pool knows it before ReturnToPool.
    if (!obj) {
        obj = Instantiate(tmpl, nullptr);
        if (!obj) return;
        obj->SetActive(true);
        pool->AddActive(obj);
    }
    obj->transform()->SetLocalPosition(position);
    TouchEffect* effect = obj->GetComponent<TouchEffect>();
    if (!effect) return;  // placed, but neither played nor handed back
    effect->SetEffectDirection(box.isNoteDownToUp);
    effect->Play(lane);
    StartCoroutine(ReturnToPoolAfter(pool, obj, effect->time));
}

// Takes the handle by value because the coroutine runs on after its caller has returned. If the
// object was destroyed during the wait, nothing goes back.
Coroutine GameController::ReturnToPoolAfter(ObjectPool* pool, Handle<SceneObject> obj, float seconds) {
    co_yield WaitForSeconds{seconds};
    // The pools live as long as the round, and this routine is the round's.
    if (SceneObject* o = obj.get()) pool->ReturnToPool(o);
}

// Null when there is neither a pooled text nor a template, or when the object lacks the component,
// so callers must check. Position and scale are set on a new text only; a reused one is returned
// as the pool gives it.
TextScoreBonusEffect* GameController::SpawnJudgementText() {
    if (SceneObject* o = textTouchEffPool.TakeFromPool()) return o->GetComponent<TextScoreBonusEffect>();
    SceneObject* tmpl = mapData ? mapData->textScoreBonusEffect.get() : nullptr;
    if (!tmpl) return nullptr;
    SceneObject* o = Instantiate(tmpl, worldGame ? worldGame.get() : gameObject());
    if (!o) return nullptr;
    o->transform()->SetPosition(JUDGEMENT_TEXT_POSITION);
    o->transform()->SetLocalScale(glm::vec3(JUDGEMENT_TEXT_SCALE));
    o->SetActive(true);
    textTouchEffPool.AddActive(o);
    auto* text = o->GetComponent<TextScoreBonusEffect>();
    // The text is handed its pool here; unlike for touch effects, this code starts no timed
    // return.
    if (text) text->SetPoolGameObject(&textTouchEffPool);
    return text;
}

// ---- paired-chord button groups ----

void GameController::CheckAndUpdateTapAreaButtonGroup() {
    TapAreaGroupButton* groups = TapAreaGroupButton::ins();
    if (!groups) return;
    // Both sides start dark on every call, so a group goes out as soon as no paired box of its
    // lanes is in the band. A pair on lanes 1 and 2 lights both groups.
    bool left = false, right = false;
    auto visit = [&](ObjectPool& pool) {
        for (const Handle<SceneObject>& h : pool.activeObjects()) {
            SceneObject* o = h.get();
            BoxBase* b = o ? o->GetComponent<BoxBase>() : nullptr;
            if (!b || !b->relationshipBox) continue;
            // World height, because boxes ride in a moving container and their local y does not
            // tell where they are on screen.
            const float y = o->transform()->position().y;
            // The limits themselves are outside: a box at -3 does not count, one at -2.9 does.
            if (!(y > GROUP_LOW_Y && y < GROUP_HIGH_Y)) continue;
            if (b->lane == 0 || b->lane == 1) left = true;
            if (b->lane == 2 || b->lane == 3) right = true;
        }
    };
    visit(boxSquarePool);
    visit(boxSquareLongPool);
    groups->SetGroupLeftActive(left);
    groups->SetGroupRightActive(right);
}

// ---- tap areas ----

void GameController::ChangeTapArea(SceneObject* tapAreaTemplate) {
    if (!tapAreaTemplate) return;
    // Swaps one tap area for a copy that takes over its parent and world position. When no copy
    // can be made, the old area, its lanes and its listTick entry all stay as they were.
    auto replace = [&](Handle<Transform>& area, std::vector<Handle<ImageAnimate>>& lanes) {
        Transform* old = area.get();
        SceneObject* parent = old && old->parent() ? old->parent()->gameObject() : gameObject();
        SceneObject* copy = Instantiate(tapAreaTemplate, parent);
        if (!copy) return;
        copy->SetActive(true);
        if (old) copy->transform()->SetPosition(old->position());
        copy->transform()->SetLocalScale(tapAreaTemplate->transform()->localScale());
        if (old) {
            SceneObject* gone = old->gameObject();
            // The old area leaves listTick before it is destroyed, and entries already dead are
            // swept out with it.
            std::erase_if(listTick, [gone](const Handle<SceneObject>& h) { return h.get() == gone || !h; });
            Destroy(gone);
        }
        area = copy->transform();
        // The old lane handles belong to the destroyed area, so the list must be rebuilt from the
        // copy or touches would animate nothing.
        lanes = LaneAnimationsOf(copy);
        listTick.emplace_back(copy);
    };
    replace(tTapArea, listTouchEffect);
    if ((isNoteDownToUp || isTwoVexlerMode) && tTapArea2) replace(tTapArea2, listNoteTargetEffect);
    OnTapAreaLoaded();
}

void GameController::RescaleLayout(float oldSize, float newSize) {
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(oldSize > 0.0f) || !std::isfinite(newSize / oldSize)) return;
    const float f = newSize / oldSize;
    // Scaled in place, so calls build on each other and oldSize must be the size last applied: 5
    // to 6 and back to 5 multiplies by 1.2 and then 5/6, which restores the start.
    if (Transform* t = bottom1Transform.get()) t->SetLocalPosition(t->localPosition() * f);
    if (Transform* t = topTransform.get()) t->SetLocalPosition(t->localPosition() * f);
    // Set from the stored height, not from the current position: tapAreaY -3 with f 1.2 lands at
    // -3.6, and x and z become 0.
    if (Transform* t = tTapArea.get()) t->SetLocalPosition(glm::vec3(0.0f, tapAreaY, 0.0f) * f);
    if ((isNoteDownToUp || isTwoVexlerMode) && tTapArea2)
        tTapArea2->SetLocalPosition(glm::vec3(0.0f, tapArea2Y, 0.0f) * f);
    if (background) background->transform()->SetLocalScale(background->transform()->localScale() * f);
}

}  // namespace nf
