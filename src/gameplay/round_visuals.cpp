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

// The sprite a slot names, onto the renderer of `part` (nothing when either is missing; an
// empty name keeps what the template drew).
void ApplySlot(const Handle<SceneObject>& part, const SpriteSlot& slot, SpriteMaskInteraction mask, Color tint) {
    SceneObject* o = part.get();
    if (!o) return;
    auto* r = o->GetComponent<SpriteRenderer>();
    if (!r) return;
    const std::string& name = slot.hasFrameAnimation && !slot.frames.empty() ? slot.frames.front() : slot.sprite;
    if (!name.empty() && r->sprite.path() != name) r->sprite.SetPath(name);
    r->maskInteraction = mask;
    r->color = Color{tint.r, tint.g, tint.b, tint.a};
}

void SetTextAlpha(SceneObject* o, float a) {
    if (!o) return;
    if (auto* t = o->GetComponent<WorldText>()) t->color.a = a;
    if (auto* s = o->GetComponent<SpriteRenderer>()) s->color.a = a;
}

}  // namespace

void BoxView::Sync() {
    BoxBase* box = GetComponent<BoxBase>();
    if (!box) return;
    const Color tint = box->isOpponent ? opponentTint : playerTint;
    ApplySlot(box->icon, box->iconView, box->maskInteraction, tint);
    ApplySlot(box->line, box->lineView, box->maskInteraction, tint);
    ApplySlot(box->lineEnd, box->lineEndView, box->maskInteraction, tint);
    ApplySlot(box->lineClone, box->lineCloneView, box->maskInteraction, tint);
    ApplySlot(box->lineCloneEnd, box->lineCloneEndView, box->maskInteraction, tint);
}

void BoxView::VisitFields(FieldVisitor& v, BoxView& self) {
    v.field("playerTint", self.playerTint);
    v.field("opponentTint", self.opponentTint);
}

void JudgementView::Sync() {
    TextScoreBonusEffect* fx = GetComponent<TextScoreBonusEffect>();
    if (!fx) return;
    const Handle<SceneObject>* words[4] = {&fx->gTextPerfect, &fx->gTextGood, &fx->gTextCool, &fx->gTextBad};
    for (size_t i = 0; i < 4; ++i) SetTextAlpha(words[i]->get(), fx->wordAlpha[i]);
    for (size_t i = 0; i < fx->numSprites.size(); ++i) {
        SceneObject* place = fx->numSprites[i].get();
        if (!place) continue;
        const std::string name = i < fx->numSpriteNames.size() ? fx->numSpriteNames[i] : std::string();
        if (auto* t = place->GetComponent<WorldText>()) t->text = name;
        if (auto* s = place->GetComponent<SpriteRenderer>(); s && !name.empty() && s->sprite.path() != name)
            s->sprite.SetPath(name);
        SetTextAlpha(place, i < fx->numSpriteAlpha.size() ? fx->numSpriteAlpha[i] : 1.0f);
    }
    if (SceneObject* m = fx->mainText.get()) {
        if (auto* t = m->GetComponent<WorldText>()) {
            t->text = fx->mainTextValue;
            t->color = fx->mainTextColor;
        }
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
        if (Text* t = scoreText.get()) t->text = ScoreLine(gc->score, gc->combo, gc->missCount);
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
