// The round's chart actions: what a chart event (through the dispatcher) or the animation tool
// asks of the round: zooms, shakes, figure changes and animations, lyrics, scroll speed.
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/text/text_format.hpp"
#include "gameplay/chart_actions.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/text_animation.hpp"
#include "foundation/level_controller.hpp"

namespace nf {

namespace ca = chart_actions;
using music::TriggerType;

namespace {

// The music clock's seconds per beat (from its tempo while the clock has not started ticking).
float SecondsPerBeat(RoundMusic* music) {
    // A clock at 120 bpm that has not ticked yet gives 60 / 120 = 0.5 seconds. Without music or
    // tempo the result is 0, and the camera zoom timed by it is then applied at once.
    if (!music) return 0.0f;
    const music::MusicClock& clock = music->Clock();
    if (clock.timePerBeat > 0.0f) return clock.timePerBeat;
    return clock.bpm > 0 ? 60.0f / static_cast<float>(clock.bpm) : 0.0f;
}

bool Swapped() { return LevelController::ins() && LevelController::ins()->isSwapCharacter; }

// The figure of a role and its alternatives (the player and opponent slots trade while swapped).
struct RoleSlot {
    // Both point into the stage itself, so they are valid only as long as it is, and both are null
    // for a role that has no slot.
    Handle<Character>* current = nullptr;
    std::vector<Handle<Character>>* alternatives = nullptr;
};

RoleSlot SlotOfRole(MapData& stage, int role) {
    // While swapped, the player role reads opPlayer and opPlayers and the opponent role the other
    // pair. The companion is never traded.
    const bool swap = Swapped();
    switch (role) {
        case ca::ROLE_PLAYER:
            return swap ? RoleSlot{&stage.opPlayer, &stage.opPlayers} : RoleSlot{&stage.myPlayer, &stage.myPlayers};
        case ca::ROLE_OPPONENT:
            return swap ? RoleSlot{&stage.myPlayer, &stage.myPlayers} : RoleSlot{&stage.opPlayer, &stage.opPlayers};
        case ca::ROLE_COMPANION: return {&stage.companionPlayer, &stage.companionPlayers};
        default: return {};
    }
}

// A figure's transparency: that of its first sprite (1 without one).
float GetAlpha(Character& c) {
    // Inactive sprites count as well, so a hidden figure can be read and set.
    if (auto* sr = c.gameObject()->GetComponentInChildren<SpriteRenderer>(true)) return sr->color.a;
    return 1.0f;
}

void SetAlpha(Character& c, float alpha) {
    // Every sprite gets the same value, so differences in transparency between a figure's parts
    // are not kept.
    for (SpriteRenderer* sr : c.gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) sr->color.a = alpha;
}

// Plays the animator state of that name on the figure (its own animator or a child's).
void PlayAnimationByName(Character& c, const std::string& name) {
    if (auto* anim = c.gameObject()->GetComponentInChildren<Animator>(true)) anim->Play(name);
}

}  // namespace

void GameController::HandleEvent(music::NoteEventItem& listener) {
    // Copied before the listeners run, so that one which changes the item cannot alter the values
    // used below.
    const std::string value1 = listener.mappingEventData1;
    const std::string value2 = listener.mappingEventData2;
    listener.onTrigger.Invoke();
    switch (listener.triggerType) {
        case TriggerType::Add_Camera_Zoom: {
            const auto zoom = ca::ReadCameraZoom(value1, value2);
            // Unusable values leave both the stage and the camera alone, so the two cannot end up
            // zoomed apart.
            if (!zoom) {
                Debug::LogError("Add_Camera_Zoom: values '" + value1 + "', '" + value2 + "' are not a usable zoom");
                return;
            }
            // Both zooms last one beat, which keeps them in step with each other and with the
            // music.
            const float beat = SecondsPerBeat(musicController.get());
            SetMapZoom(zoom->StageZoom(), beat);
            SetCameraZoom(zoom->camera, beat);
            return;
        }
        case TriggerType::Play_Animation: PlayCharacterAnimation(value1, value2); return;
        case TriggerType::Change_Character: ChangeCharacter(value1, value2); return;
        case TriggerType::Lyric: PlayLyric(value1, value2); return;
        case TriggerType::Screen_Shake: {
            DataEventHandler* track = DataEventHandler::ins();
            // Without a track handler the shake moves position only.
            ScreenShake(value1, value2, track ? track->isShakePostion() : true, track && track->isShakeRotation(),
                        track && track->isShakeScale());
            return;
        }
        case TriggerType::Change_Scroll_Speed: {
            const ca::ScrollSpeed s = ca::ReadScrollSpeed(value1, value2);
            ChangeScrollSpeed(s.factor, s.duration);
            return;
        }
        case TriggerType::None: return;
    }
}

void GameController::ChangeScrollSpeed(float factor, float duration) {
    // The factor applies to the speed at the time of the call, not to a fixed base: from 2, a
    // factor of 1.5 asks for 3, and once 3 is reached the same factor asks for 4.5.
    const float target = boxSpeed * factor;
    Debug::Log("Change scroll speed from " + text::ToText(boxSpeed) + " to " + text::ToText(target) + "in " +
               text::ToText(duration));
    // Checked before the running tween is killed, so a refused factor lets an earlier change
    // finish.
    if (!ca::ScrollTarget(boxSpeed, factor)) {
        Debug::LogWarning("Change scroll speed: refused factor " + text::ToText(factor) + ", the speed stays " +
                          text::ToText(boxSpeed));
        return;
    }
    // An older change left running would keep calling ChangeSpeed() and overwrite the new speed.
    scrollSpeedTween.Kill();
    if (duration <= 0.0f) {
        ChangeSpeed(target);
        return;
    }
    Handle<GameController> self = this;
    // Goes through ChangeSpeed() at each step, the same path as the immediate change. The handle
    // keeps a late step from reaching a destroyed controller.
    scrollSpeedTween = Tweens::Float(boxSpeed, target, duration, [self](float v) {
                           if (GameController* gc = self.get()) gc->ChangeSpeed(v);
                       })
                           .SetEase(Ease::Linear)
                           .SetTarget(this, [self] { return static_cast<bool>(self); });
}

void GameController::ChangeCharacter(const std::string& roleText, const std::string& name) {
    const int role = ca::CharacterRole(roleText);
    Debug::Log("Auto Change_Character: " + roleText + " to " + name + " Char type " + std::to_string(role));
    MapData* stage = mapData.get();
    if (!stage) return;
    RoleSlot slot = SlotOfRole(*stage, role);
    if (!slot.current) return;
    Character* current = slot.current->get();
    // A companion can only be replaced, never brought into an empty slot; the player and opponent
    // slots may be empty.
    if (role == ca::ROLE_COMPANION && !current) return;
    if (current && current->gameObject()->name == name) return;
    auto& list = *slot.alternatives;
    // The outgoing figure joins the alternatives, if not there yet, so that a later event can
    // bring it back by name.
    if (current && std::none_of(list.begin(), list.end(), [&](const Handle<Character>& h) { return h.get() == current; }))
        list.push_back(current);
    // Names are compared in folded form, and the first match in the list wins.
    const std::string wanted = ca::Folded(name);
    Character* next = nullptr;
    for (auto& h : list) {
        if (Character* c = h.get(); c && ca::Folded(c->gameObject()->name) == wanted) {
            next = c;
            break;
        }
    }
    if (!next) {
        Debug::Log("Can not find character name " + wanted);
        return;
    }
    // Catches a name that differs from the current figure's only by folding, which the exact
    // comparison above lets through.
    if (next == current) return;
    next->gameObject()->SetActive(true);
    if (current) {
        // The order matters: the transparency is read before the old figure is set to 0, or the
        // new one would be invisible as well. It also restores a figure hidden by an earlier
        // change: one left at 0 takes over the 1 of the figure it replaces.
        SetAlpha(*next, GetAlpha(*current));
        SetAlpha(*current, 0.0f);
        current->gameObject()->SetActive(false);
    }
    switch (role) {
        case ca::ROLE_PLAYER: stage->ChangeMyPlayerInMap(next->gameObject()); break;
        case ca::ROLE_OPPONENT: stage->ChangeOpPlayerInMap(next->gameObject()); break;
        default: stage->ChangeCompanionInMap(next->gameObject()); break;
    }
}

void GameController::PlayCharacterAnimation(const std::string& animation, const std::string& who) {
    Debug::Log("Anim to play: " + animation + " charcter " + who);
    Character* figure = nullptr;
    if (MapData* stage = mapData.get()) {
        // The role is looked up through the swap, so a chart's animation plays on the figure that
        // holds the role at that moment.
        RoleSlot slot = SlotOfRole(*stage, ca::AnimationRole(who));
        if (slot.current) figure = slot.current->get();
    }
    if (!figure) {
        Debug::LogWarning("Can not find character to play animation");
        return;
    }
    PlayAnimationByName(*figure, animation);
}

void GameController::PlayLyric(const std::string& path, const std::string& text) {
    TextAnimation* shown = nullptr;
    if (MapData* stage = mapData.get()) {
        // A path that leads nowhere, or to an object without the component, falls back to the
        // first text animation under the stage, inactive ones included.
        if (!path.empty())
            if (Transform* t = stage->transform()->Find(path)) shown = t->gameObject()->GetComponent<TextAnimation>();
        if (!shown) shown = stage->gameObject()->GetComponentInChildren<TextAnimation>(true);
    }
    if (!shown) {
        Debug::LogWarning("Can not find TextAnimation component InGameShowText");
        return;
    }
    shown->Play(text);
}

// ---- what the animation tool asks ----

void GameController::ChangeCharacterAnimator(StageSlot slot, const std::string& controllerPath) {
    MapData* stage = mapData.get();
    Character* figure = nullptr;
    if (stage) {
        // Slots are taken literally here: unlike the chart's roles, they do not trade while the
        // characters are swapped.
        switch (slot) {
            case StageSlot::MyPlayer: figure = stage->myPlayer.get(); break;
            case StageSlot::OpPlayer: figure = stage->opPlayer.get(); break;
            case StageSlot::Companion: figure = stage->companionPlayer.get(); break;
        }
    }
    Animator* anim = figure ? figure->gameObject()->GetComponentInChildren<Animator>(true) : nullptr;
    if (!anim) {
        Debug::LogWarning("ChangeAnimator: no figure with an animator for " + controllerPath);
        return;
    }
    AssetRef<AnimatorController> ref(controllerPath);
    std::shared_ptr<AnimatorController> controller = ref.shared();
    // Checked before anything is replaced, so a path that does not load leaves the figure with its
    // current controller.
    if (!controller) {
        Debug::LogWarning("ChangeAnimator: no animator controller at " + controllerPath);
        return;
    }
    anim->SetRuntimeAnimatorController(std::move(controller));
}

void GameController::ChangeCharacterInMap(StageSlot slot, SceneObject* character) {
    MapData* stage = mapData.get();
    if (!stage) return;
    // The request goes straight to the stage, without the name search and the transparency
    // handover that ChangeCharacter() makes.
    switch (slot) {
        case StageSlot::MyPlayer: stage->ChangeMyPlayerInMap(character); break;
        case StageSlot::OpPlayer: stage->ChangeOpPlayerInMap(character); break;
        case StageSlot::Companion: stage->ChangeCompanionInMap(character); break;
    }
}

// Null while no stage is loaded, as with the note mapping below, so callers have to check.
SceneObject* GameController::StageObject() { return mapData ? mapData->gameObject() : nullptr; }

music::NoteMappingData* GameController::StageNoteMapping() {
    // The stage reads its mapping once and keeps it; the tool's changes go to that one copy.
    return mapData ? const_cast<music::NoteMappingData*>(mapData->GetNoteMappingData()) : nullptr;
}

}  // namespace nf
