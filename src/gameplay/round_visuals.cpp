/*
 * Pushes round state one way, from plain fields to renderers, and feeds nothing back into play.
 * Each Sync writes final values rather than adding to old ones, so running it twice in a frame
 * does no harm, and it skips whatever source or target is missing. Names and texts are compared
 * before they are written; alphas, colours and masks are written anew each time, so a tint set
 * directly on a bound renderer does not last.
 */
#include "gameplay/round_visuals.hpp"

#include <algorithm>

#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/judgement_text.hpp"

namespace nf {

namespace {

// Used for a digit place without a name. As a lasting object it can be bound by reference in Sync,
// with no string built per frame.
const std::string kNoName;

// The sprite a slot names, onto the renderer of `part` (nothing when either is missing; an
// empty name keeps what the template drew).
void ApplySlot(const Handle<SceneObject>& part, CachedComponent<SpriteRenderer>& renderer, const SpriteSlot& slot,
               SpriteMaskInteraction mask, Color tint) {
    SpriteRenderer* r = renderer.On(part.get());
    if (!r) return;
    // A slot with a frame animation shows its first frame; with an empty frame list it falls back
    // to the plain sprite name.
    const std::string& name = slot.hasFrameAnimation && !slot.frames.empty() ? slot.frames.front() : slot.sprite;
    if (!name.empty() && r->sprite.path() != name) r->sprite.SetPath(name);
    r->maskInteraction = mask;
    r->color = Color{tint.r, tint.g, tint.b, tint.a};
}

// The renderers of one drawn part, each looked up once per frame.
struct PartTargets {
    // Both stay null for a hidden part, which turns SetAlpha into a no-op, so callers need no
    // check of their own.
    WorldText* text = nullptr;
    SpriteRenderer* sprite = nullptr;
    void SetAlpha(float a) const {
        if (text) text->color.a = a;
        if (sprite) sprite->color.a = a;
    }
};

// A hidden part is not drawn: it is brought up to date in the frame it shows again (LateUpdate
// runs before drawing). Pooled judgement texts stay active with their parts hidden.
bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

PartTargets Resolve(SceneObject* o, PartRenderers& part) {
    if (!Shown(o)) return {};
    return {part.text.On(o), part.sprite.On(o)};
}

}  // namespace

void BoxView::Sync() {
    BoxBase* box = box_.On(gameObject());
    if (!box) return;
    const Color tint = box->isOpponent ? opponentTint : playerTint;
    const SpriteMaskInteraction mask = box->maskInteraction;
    // Each index of parts_ must stay with the same part, since the cache in it remembers that
    // part's renderer.
    ApplySlot(box->icon, parts_[0], box->iconView, mask, tint);
    ApplySlot(box->line, parts_[1], box->lineView, mask, tint);
    ApplySlot(box->lineEnd, parts_[2], box->lineEndView, mask, tint);
    ApplySlot(box->lineClone, parts_[3], box->lineCloneView, mask, tint);
    ApplySlot(box->lineCloneEnd, parts_[4], box->lineCloneEndView, mask, tint);
}

void BoxView::VisitFields(FieldVisitor& v, BoxView& self) {
    v.field("playerTint", self.playerTint);
    v.field("opponentTint", self.opponentTint);
}

void JudgementView::Sync() {
    TextScoreBonusEffect* fx = effect_.On(gameObject());
    if (!fx) return;
    // The order must match wordAlpha, because one index picks from both.
    const Handle<SceneObject>* words[kWords] = {&fx->gTextPerfect, &fx->gTextGood, &fx->gTextCool, &fx->gTextBad};
    for (size_t i = 0; i < kWords; ++i) Resolve(words[i]->get(), words_[i]).SetAlpha(fx->wordAlpha[i]);
    // Only ever grows, so lookups already cached are kept when there are fewer digit places later.
    if (digits_.size() < fx->numSprites.size()) digits_.resize(fx->numSprites.size());
    for (size_t i = 0; i < fx->numSprites.size(); ++i) {
        SceneObject* place = fx->numSprites[i].get();
        if (!Shown(place)) continue;
        const PartTargets digit = Resolve(place, digits_[i]);
        // The name and alpha lists may be shorter than the list of places. With 3 places and 2
        // names, the third text is emptied while a third sprite keeps its picture; a missing alpha
        // counts as 1.
        const std::string& name = i < fx->numSpriteNames.size() ? fx->numSpriteNames[i] : kNoName;
        if (digit.text && digit.text->text != name) digit.text->text = name;
        if (digit.sprite && !name.empty() && digit.sprite->sprite.path() != name) digit.sprite->sprite.SetPath(name);
        digit.SetAlpha(i < fx->numSpriteAlpha.size() ? fx->numSpriteAlpha[i] : 1.0f);
    }
    SceneObject* main = fx->mainText.get();
    if (auto* t = Shown(main) ? mainText_.On(main) : nullptr) {
        if (t->text != fx->mainTextValue) t->text = fx->mainTextValue;
        t->color = fx->mainTextColor;
    }
}

std::string RoundHudView::ScoreLine(int score, int combo, int misses) {
    return "SCORE " + std::to_string(score) + "   COMBO " + std::to_string(combo) + "   MISS " + std::to_string(misses);
}

void RoundHudView::Sync() {
    if (HealthBar* bar = healthBar.get()) {
        if (Image* fill = healthFill.get()) {
            const float left = std::clamp(bar->sliderValue, 0.0f, 1.0f);
            fill->fillAmount = left;
            // The bar's own colour beats both others. Otherwise the threshold itself counts as
            // low: with lowHealthShare 0.3, a share of 0.3 gets the low colour and 0.31 the normal
            // one.
            Color c = bar->hasMyHealthColor ? bar->myHealthColor : (left <= lowHealthShare ? lowHealthColor : healthColor);
            fill->color = c;
        }
    }
    if (GameController* gc = round.get()) {
        if (Text* t = scoreText.get()) {
            const Shown now{gc->score, gc->combo, gc->missCount};
            // shown_ starts at -1 throughout, so a fresh round at 0, 0, 0 still gets its line
            // built on the first Sync.
            if (!(now == shown_)) {
                shownLine_ = ScoreLine(now.score, now.combo, now.misses);
                shown_ = now;
            }
            // Tested apart from the figures, so a label assigned later, or changed by other code,
            // gets the line even when the score stands still.
            if (t->text != shownLine_) t->text = shownLine_;
        }
    }
}

// The last figures and their line are left out, as Sync rebuilds them.
void RoundHudView::VisitFields(FieldVisitor& v, RoundHudView& self) {
    v.field("healthBar", self.healthBar);
    v.field("round", self.round);
    v.field("healthFill", self.healthFill);
    v.field("scoreText", self.scoreText);
    v.field("healthColor", self.healthColor);
    v.field("lowHealthColor", self.lowHealthColor);
    v.field("lowHealthShare", self.lowHealthShare);
}

void RegisterRoundVisuals() {
    ComponentRegistry::Register<BoxView>();
    ComponentRegistry::Register<JudgementView>();
    ComponentRegistry::Register<RoundHudView>();
}

}  // namespace nf
