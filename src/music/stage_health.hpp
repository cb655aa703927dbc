#pragma once
// Small pieces a stage places next to the round: a second, whole-number health counter
// with health bands that fire stage triggers, the drawing order of a tap area's two note
// layers, the left and right tap-area button groups, and the lane-change record of the
// tile-hopping mode's platform generator.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/current_slot.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "music/ui_views.hpp"
#include "foundation/do_trigger.hpp"

namespace nf {

// What the health counter asks of the current round (see music/round_link.hpp) besides
// whether it is playing: the round controller implements it.
class IHealthRound {
public:
    virtual ~IHealthRound() = default;
    // Health ran out: the round starts its game-over.
    virtual void PreGameOver() = 0;
};

// A health band, inclusive at both ends, and the trigger it fires.
struct PlayerHealthChange {
    int minHealth = 0;
    int maxHealth = 0;
    Handle<DoTrigger> animationTrigger;
};

class PlayerHealth2 : public MonoBehaviour {
public:
    int maxHealth = 20;
    int currentHealth = 20;
    std::vector<PlayerHealthChange> listHealthChangeTrigger;
    Handle<SceneObject> txtCurrentHealth;   // an object with a text (ui_views.hpp), optional
    std::string labelText;                // what the label shows (one less than the counter)

    static void VisitFields(FieldVisitor& v, PlayerHealth2& s) {
        v.field("maxHealth", s.maxHealth);
        v.field("currentHealth", s.currentHealth);
        v.field("txtCurrentHealth", s.txtCurrentHealth);
    }

    // The counter of the current scene, or nullptr.
    static PlayerHealth2* ins() { return CurrentSlot<PlayerHealth2>::Get(); }

    // Only while the round is PLAYING.
    void SetHP(int value);
    void Change(int delta);
    // In any state (the revival refills the counter before the round plays again).
    void RecoverFull();
    void UpdateTriggers();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool RoundIsPlaying() const;
    void AfterChange();
};

class TapAreaController : public MonoBehaviour {
public:
    // The sprites of the two layers (objects with a sprite renderer or world text, ui_views.hpp).
    std::vector<Handle<SceneObject>> sNotesLayer1;
    std::vector<Handle<SceneObject>> sNotesLayer2;

    static void VisitFields(FieldVisitor& v, TapAreaController& s) {
        v.field("sNotesLayer1", s.sNotesLayer1);
        v.field("sNotesLayer2", s.sNotesLayer2);
    }

    void ChangeLayer1(int order);
    void ChangeLayer2(int order);
};

class TapAreaGroupButton : public MonoBehaviour {
public:
    Handle<SceneObject> groupButtonLeft;
    Handle<SceneObject> groupButtonRight;

    static void VisitFields(FieldVisitor& v, TapAreaGroupButton& s) {
        v.field("groupButtonLeft", s.groupButtonLeft);
        v.field("groupButtonRight", s.groupButtonRight);
    }

    static TapAreaGroupButton* ins() { return CurrentSlot<TapAreaGroupButton>::Get(); }

    void SetGroupLeftActive(bool shown);
    void SetGroupRightActive(bool shown);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Which sideways step the platform generator takes, for players whose experience lies in
// [exp_from, exp_to), by the time gap between two platforms (thresholds largest first).
struct DNBChangeLaneConfig {
    int exp_from = 0;
    int exp_to = 0;
    float time_change_4_lane = 0.0f;
    float time_change_3_lane = 0.0f;
    float time_change_2_lane = 0.0f;
    float time_change_1_lane = 0.0f;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DNBChangeLaneConfig, exp_from, exp_to, time_change_4_lane,
                                                time_change_3_lane, time_change_2_lane, time_change_1_lane)

}  // namespace nf
