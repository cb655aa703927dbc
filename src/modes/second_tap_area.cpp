/*
 * Gives a round its second hit area by copying the first one, then points the round's target
 * effects and tick list at the copy. The first area must exist beforehand; without it nothing
 * happens.
 */
#include "modes/second_tap_area.hpp"

#include <glm/gtc/quaternion.hpp>

#include "gameplay/game_controller.hpp"
#include "gameplay/image_animate.hpp"

namespace nf {

void EnsureSecondTapArea(GameController& round, bool turned) {
    if (round.tTapArea2 || !round.tTapArea) return;
    SceneObject* first = round.tTapArea->gameObject();
    SceneObject* parent = round.tTapArea->parent() ? round.tTapArea->parent()->gameObject() : round.gameObject();
    SceneObject* copy = Instantiate(first, parent);
    if (!copy) return;
    copy->name = first->name + "2";
    copy->transform()->SetLocalPosition({0.0f, round.tapArea2Y, 0.0f});
    copy->transform()->SetLocalScale(first->transform()->localScale());
    if (turned) copy->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 180.0f))));
    copy->SetActive(first->activeSelf());
    round.tTapArea2 = copy->transform();
    // The old effects are dropped, so the list holds just the copy's animations, inactive children
    // included but not one on the copy's root.
    round.listNoteTargetEffect.clear();
    for (ImageAnimate* a : copy->GetComponentsInChildren<ImageAnimate>(true))
        if (a->gameObject() != copy) round.listNoteTargetEffect.emplace_back(a);
    round.listTick.emplace_back(copy);
}

}  // namespace nf
