/*
 * Turns player one's share of the combined score into the bar's fill and slider, the two icons and
 * the two printed shares. Start prints an even split and turns the bar when needed. After that,
 * UpdateBar(share) replaces the running tweens, picks the icons and passes the share on to
 * UpdateHealthText.
 */
#include "modes/two_vexler/two_vexler_health_bar.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_hooks.hpp"
#include "progression/character.hpp"

namespace nf {

void TwoVexlerHealthBar::VisitFields(FieldVisitor& v, TwoVexlerHealthBar& s) {
    HealthBar::VisitFields(v, s);
    v.field("txtOpponentHealth", s.txtOpponentHealth);
    v.field("txtPlayerHealth", s.txtPlayerHealth);
}

std::string TwoVexlerHealthBar::ShareText(double share) {
    // 0.125 becomes 12.5, rounds to 12 and prints as "0.12"; 0.375 becomes 37.5, rounds to 38 and
    // prints as "0.38".
    const double r = std::nearbyint(share * 100.0) / 100.0;   // the default mode: halves to even
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    return buf;
}

void TwoVexlerHealthBar::Start() {
    UpdateHealthText(0.5f);
    const LevelController* lc = LevelController::ins();
    // Without a LevelController the bar is turned as if player one had been selected.
    if (!(lc ? lc->isSelectPlayer1 : true)) return;
    isFlipped = true;
    Transform* t = transform();
    const glm::vec3 e = glm::degrees(glm::eulerAngles(t->localRotation()));
    t->SetLocalRotation(glm::quat(glm::radians(glm::vec3(180.0f, e.y, e.z))));
    // The bar's half turn about x and this one about y add up to a half turn in the plane, so the
    // texts are not seen from behind.
    for (SceneObject* o : {txtOpponentHealth.get(), txtPlayerHealth.get()})
        if (o) o->transform()->SetLocalRotation(o->transform()->localRotation() *
                                                glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
}

void TwoVexlerHealthBar::UpdateHealthText(float share) {
    // Both texts come from one rounded figure, so they add up to 1.00: 0.333 gives 0.33 and 0.67.
    const double r = std::nearbyint(static_cast<double>(share) * 100.0) / 100.0;
    opponentHealthText = ShareText(1.0 - r);
    playerHealthText = ShareText(r);
    auto write = [](SceneObject* o, const std::string& s) {
        if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = s;
    };
    write(txtOpponentHealth.get(), opponentHealthText);
    write(txtPlayerHealth.get(), playerHealthText);
}

void TwoVexlerHealthBar::UpdateBar(float s) {
    const std::string id = TweenId();
    // Both tweens share this id, so a new share replaces the pair together.
    Tweens::KillById(id);
    Handle<TwoVexlerHealthBar> self = this;
    auto alive = [self] { return static_cast<bool>(self); };
    // A share of 0.7 sends the fill to 0.3 and the slider to 0.7.
    Tweens::To([self] { return self ? self->fillAmount : 0.0f; },
               [self](float v) { if (auto* b = self.get()) b->fillAmount = v; }, 1.0f - s, kTweenSeconds)
        .SetId(id)
        .SetTarget(this, alive);
    Tweens::To([self] { return self ? self->sliderValue : 0.0f; },
               [self](float v) { if (auto* b = self.get()) b->sliderValue = v; }, s, kTweenSeconds)
        .SetId(id)
        .SetTarget(this, alive);

    IRoundController* round = RoundHooks::Current();
    const MapData* stage = round ? round->GetMapData() : nullptr;
    if (!stage || !myIcon || !opIcon) return;   // no icons to show: the texts stay as they were
    const Character* me = stage->myPlayer.get();
    const Character* op = stage->opPlayer.get();
    if (me) myIconSprite = s <= kLowShare ? me->iconDie : me->icon;
    if (op) opIconSprite = s >= kHighShare && s > kLowShare ? op->iconDie : op->icon;
    UpdateHealthText(s);
}

}  // namespace nf
