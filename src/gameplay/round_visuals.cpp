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

const std::string kNoName;

// The sprite a slot names, onto the renderer of `part` (nothing when either is missing; an
// empty name keeps what the template drew).
void ApplySlot(const Handle<SceneObject>& part, CachedComponent<SpriteRenderer>& renderer, const SpriteSlot& slot,
               SpriteMaskInteraction mask, Color tint) {
    SpriteRenderer* r = renderer.On(part.get());
    if (!r) return;
    const std::string& name = slot.hasFrameAnimation && !slot.frames.empty() ? slot.frames.front() : slot.sprite;
    if (!name.empty() && r->sprite.path() != name) r->sprite.SetPath(name);
    r->maskInteraction = mask;
    r->color = Color{tint.r, tint.g, tint.b, tint.a};
}

void SetTextAlpha(SceneObject* o, PartRenderers& part, float a) {
    if (!o) return;
    if (auto* t = part.text.On(o)) t->color.a = a;
    if (auto* s = part.sprite.On(o)) s->color.a = a;
}

}  // namespace

void BoxView::Sync() {
    BoxBase* box = box_.On(gameObject());
    if (!box) return;
    const Color tint = box->isOpponent ? opponentTint : playerTint;
    const SpriteMaskInteraction mask = box->maskInteraction;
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
    const Handle<SceneObject>* words[kWords] = {&fx->gTextPerfect, &fx->gTextGood, &fx->gTextCool, &fx->gTextBad};
    for (size_t i = 0; i < kWords; ++i) SetTextAlpha(words[i]->get(), words_[i], fx->wordAlpha[i]);
    if (digits_.size() < fx->numSprites.size()) digits_.resize(fx->numSprites.size());
    for (size_t i = 0; i < fx->numSprites.size(); ++i) {
        SceneObject* place = fx->numSprites[i].get();
        if (!place) continue;
        PartRenderers& digit = digits_[i];
        const std::string& name = i < fx->numSpriteNames.size() ? fx->numSpriteNames[i] : kNoName;
        if (auto* t = digit.text.On(place); t && t->text != name) t->text = name;
        if (auto* s = digit.sprite.On(place); s && !name.empty() && s->sprite.path() != name) s->sprite.SetPath(name);
        SetTextAlpha(place, digit, i < fx->numSpriteAlpha.size() ? fx->numSpriteAlpha[i] : 1.0f);
    }
    if (auto* t = mainText_.On(fx->mainText.get())) {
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
            Color c = bar->hasMyHealthColor ? bar->myHealthColor : (left <= lowHealthShare ? lowHealthColor : healthColor);
            fill->color = c;
        }
    }
    if (GameController* gc = round.get()) {
        if (Text* t = scoreText.get()) {
            const Shown now{gc->score, gc->combo, gc->missCount};
            if (!(now == shown_)) {
                shownLine_ = ScoreLine(now.score, now.combo, now.misses);
                shown_ = now;
            }
            if (t->text != shownLine_) t->text = shownLine_;
        }
    }
}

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
