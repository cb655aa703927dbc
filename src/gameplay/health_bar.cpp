/*
 * Keeps the player's health between zero and a full value and mirrors it in what the bar shows.
 * Each change ends in UpdateBar, which restarts two tweens towards the new proportions and picks
 * both character icons. Reset has to come before the other changes, since it sets the full value
 * they clamp to. Of these changes, only a decrease can raise onDie.
 */
#include "gameplay/health_bar.hpp"

#include <algorithm>

#include "engine/text/text_format.hpp"
#include "engine/tween/tween.hpp"
#include "foundation/game_constants.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_hooks.hpp"

namespace nf {

HealthEvent::Id HealthEvent::AddListener(std::function<void()> fn) {
    Id id = next_++;
    entries_.push_back({id, std::move(fn)});
    return id;
}

void HealthEvent::RemoveListener(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void HealthEvent::Invoke() {
    // A copy: listeners may change the list (or destroy the bar) while it is raised.
    std::vector<Entry> now = entries_;
    // A listener removed by an earlier one in the same raise is still called, because the copy
    // holds it.
    for (auto& e : now)
        if (e.fn) e.fn();
}

void HealthBar::Reset(const MapData* stage) {
    IRoundController* round = RoundHooks::Current();
    float factor = round ? round->GetBoostHealthFactor() : 1.0f;
    int full = stage ? stage->maxHealth : 0;
    // A missing stage or a limit below 1 falls back to the constant. With a stage limit of 100 and
    // a factor of 1.5, full health is 150 and the round starts at 75.
    if (full < 1) full = GameConstants::MAXHEL;
    MAX_HEALTH = factor * static_cast<float>(full);
    currentHealth = MAX_HEALTH * 0.5f;
    UpdateBar();
}

void HealthBar::Increase(int units) {
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires.
    currentHealth = std::clamp(currentHealth + static_cast<float>(units * GameConstants::HINSAM), 0.0f,
                               std::max(MAX_HEALTH, 0.0f));
    UpdateBar();
}

void HealthBar::ApplyDecrease(float units, float minimum) {
    const float top = std::max(MAX_HEALTH, 0.0f);
    // A floor above full health would make the clamp meaningless: full health is the cap.
    const float floor = std::min(minimum, top);
    currentHealth = std::clamp(currentHealth - static_cast<float>(GameConstants::HDCSAM) * units, floor, top);
    // A positive minimum keeps health above zero as long as full health is positive, so such a
    // decrease cannot kill. The event is raised by each decrease that ends at zero, not just the
    // first.
    if (currentHealth <= 0.0f) onDie.Invoke();
    UpdateBar();
}

void HealthBar::Decrease(float units, int minimum) { ApplyDecrease(units, static_cast<float>(minimum)); }

void HealthBar::Decrease(float units) { ApplyDecrease(units, 0.0f); }

void HealthBar::SetPlayerHealth(float value) {
    currentHealth = std::clamp(value, 0.0f, std::max(MAX_HEALTH, 0.0f));
    UpdateBar();
}

void HealthBar::RefillFull() {
    currentHealth = MAX_HEALTH;
    UpdateBar();
}

std::string HealthBar::TweenId() const { return "HealthBar:" + std::to_string(GetInstanceID()); }

void HealthBar::UpdateBar() {
    // Before the first Reset there is no full health to share: the bar shows none lost.
    const float lost = MAX_HEALTH > 0.0f ? (MAX_HEALTH - currentHealth) / MAX_HEALTH : 0.0f;

    // The id is per instance, so killing the running tweens affects this bar alone. They must go
    // first, or old and new would write the same fields towards different targets. At 25 of 100,
    // fillAmount heads for 0.75 and sliderValue for 0.25.
    const std::string id = TweenId();
    Tweens::KillById(id);
    Handle<HealthBar> self = this;
    auto alive = [self] { return static_cast<bool>(self); };
    Tweens::To([self] { return self ? self->fillAmount : 0.0f; },
               [self](float v) { if (HealthBar* b = self.get()) b->fillAmount = v; }, lost, kTweenSeconds)
        .SetId(id)
        .SetTarget(this, alive);
    Tweens::To([self] { return self ? self->sliderValue : 0.0f; },
               [self](float v) { if (HealthBar* b = self.get()) b->sliderValue = v; }, 1.0f - lost, kTweenSeconds)
        .SetId(id)
        .SetTarget(this, alive);

    IRoundController* round = RoundHooks::Current();
    const MapData* stage = round ? round->GetMapData() : nullptr;
    const Character* me = stage ? stage->myPlayer.get() : nullptr;
    const Character* op = stage ? stage->opPlayer.get() : nullptr;
    auto show = [](std::string& slot, const Character* figure, bool losing) {
        if (!figure) return;
        const std::string& sprite = losing ? figure->iconDie : figure->icon;
        if (!sprite.empty()) slot = sprite;   // an absent sprite leaves the icon as it was
    };
    // The outer quarters decide who looks beaten: with 200 as full, 50 or less gives the player
    // the losing icon, 150 or more gives it to the opponent, and in between both look normal.
    if (currentHealth <= MAX_HEALTH * 0.25f) {
        show(myIconSprite, me, true);
        show(opIconSprite, op, false);
    } else if (currentHealth >= MAX_HEALTH * 0.75f) {
        show(myIconSprite, me, false);
        show(opIconSprite, op, true);
    } else {
        show(myIconSprite, me, false);
        show(opIconSprite, op, false);
    }
    healthText = text::ToText(currentHealth);
}

void HealthBar::OnDestroy() { Tweens::KillById(TweenId()); }

void HealthBar::VisitFields(FieldVisitor& v, HealthBar& self) {
    v.field("currentHealth", self.currentHealth);
    v.field("MAX_HEALTH", self.MAX_HEALTH);
    v.field("fillImage", self.fillImage);
    v.field("iconSlider", self.iconSlider);
    v.field("myIcon", self.myIcon);
    v.field("opIcon", self.opIcon);
    v.field("txtHealth", self.txtHealth);
    v.field("myHealthImage", self.myHealthImage);
    v.field("opHealthImage", self.opHealthImage);
    v.field("fillAmount", self.fillAmount);
    v.field("sliderValue", self.sliderValue);
    v.field("myIconSprite", self.myIconSprite);
    v.field("opIconSprite", self.opIconSprite);
    v.field("healthText", self.healthText);
    v.field("hasMyHealthColor", self.hasMyHealthColor);
    v.field("hasOpHealthColor", self.hasOpHealthColor);
    v.field("myHealthColor", self.myHealthColor);
    v.field("opHealthColor", self.opHealthColor);
}

}  // namespace nf
