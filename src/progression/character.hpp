#pragma once
// Stage figure: the component on every animated figure of a stage (player, opponent,
// companions), the select screen's preview and the test tool's figure. It turns game events
// into triggers of its engine Animator: a judged tap sings the lane's direction, a long hold
// holds a long-sing pose, a miss plays a miss pose and tints the body, and every beat
// restarts the idle loop at a speed that fits the song's bpm.
//
// Each animator parameter is used only when the animator has one of exactly that name:
//   "Idle" (trigger), "IdleSpeed" (float), "SingLongSpeed0".."7" (float),
//   "Sing0".."7", "SingLongStart0".."7", "SingLongEnd0".."7", "MissNote0".."7" (triggers).
// Directions 0 left, 1 down, 2 up, 3 right; 4..7 a second set of the same four, falling back
// to direction & 3 where the animator has no pose of its own (miss poses excepted).
//
// The figure has no frame logic of its own; it is driven from outside. Every trigger it sets
// on the animator is also appended to `firedTriggers` (newest in `lastTrigger`) so that the
// round and the tests can read what the figure did.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/color.hpp"
#include "engine/core/engine.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "music/bpm_tick.hpp"

namespace nf {

// Anything that sings a lane direction: 0 left, 1 down, 2 up, 3 right; 4..7 a second set.
class ISinger {
public:
    virtual ~ISinger() = default;
    virtual void Sing(int direction) = 0;
    virtual void SingLongStart(int direction) = 0;
    virtual void SingLongEnd(int direction) = 0;
    virtual void MissNote(int direction) = 0;
};

// A tint and the seconds over which SetColor fades to it.
struct JmbColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float time = 0.0f;
    Color ToColor() const { return Color(r, g, b, a); }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JmbColor, r, g, b, a, time)

class Character : public MonoBehaviour, public ISinger, public music::ITickable {
public:
    static constexpr int kDirections = 8;
    // The miss tint a figure starts with.
    static Color DefaultMissColor() { return Color(85.0f / 255.0f, 40.0f / 255.0f, 193.0f / 255.0f, 1.0f); }

    // ---- editor fields ----
    Handle<Animator> animator;             // none: the figure's own (or first child's) animator
    std::string idleClip;                  // name of the idle loop's clip in the controller
    std::vector<std::string> singLongClip; // long-sing clip names by direction index 0..7
    float idleSpeedScale = 1.0f;
    std::string icon;                      // health-bar icons (sprite names): normal and losing
    std::string iconDie;
    float offsetShowCam = 1.0f;            // camera anchors' distance from the body centre
    Handle<Transform> footTranform;        // none: the figure's own position is the foot
    Handle<Transform> focusCameraTranform; // explicit camera focus point, or none
    bool isHeroPrefab = false;
    float characterSelectionScale = 1.0f;
    std::optional<JmbColor> color;         // base tint; created white when empty
    Color colorChangeWhenMiss = DefaultMissColor();
    bool isSwapCharacter = false;          // stands mirrored: left and right exchange
    std::string tag;
    std::vector<std::string> tags;
    bool isCustomHealthBarColor = false;
    Color healthBarColor = Color::white();
    int sortingOrder = 0;                  // drawing order when the figure has no body sprite

    // ---- run-time ----
    Handle<SpriteRenderer> bodyRenderer;
    bool isPlayingAnimation = false;
    float currentBpm = 0.0f;               // the bpm last applied to the speeds
    float idleSpeed = 1.0f;
    std::string lastTrigger;               // triggers set on the animator (newest last)
    std::vector<std::string> firedTriggers;

    // ISinger
    void Sing(int direction) override;
    void SingLongStart(int direction) override;
    void SingLongEnd(int direction) override;
    void MissNote(int direction) override;
    // Beat listener: the same as Idle.
    void Tick(int bpm) override { Idle(bpm); }
    void Idle(int bpm);
    // Idle and long-sing speeds for a bpm (nothing when it is the bpm already applied, or
    // when bpm is not positive: a beat without a tempo has no length).
    void UpdateAnimationSpeed(int bpm);

    // One-shot animations: every pose is suppressed until the last one started has ended.
    void PlayAnimation(const AnimationClip& clip);
    void PlayAnimationByName(const std::string& name);
    void ChangeAnimator(std::shared_ptr<AnimatorController> controller);

    void SetColor(const JmbColor& c);
    void ChangeColorWhenMiss(const Color& c) { colorChangeWhenMiss = c; }
    float GetAlpha() const;
    void SetAlpha(float alpha);
    int GetSortingOrder() const;
    void SetSortingOrder(int order);

    // True when `tags` holds t or `tag` equals it.
    bool HasTag(const std::string& t) const;

    glm::vec3 GetFootPosition() const;
    // Moves the figure so that its foot point lands on `point`.
    void SetPosition(const glm::vec3& point);
    glm::vec3 GetCenterPosition() const;
    glm::vec3 GetBottomPosition() const;
    glm::vec3 GetLeftPosition() const;
    glm::vec3 GetRightPosition() const;
    Transform* GetFocusTransform() const { return focusCameraTranform.get(); }
    glm::vec3 GetFocusScale() const { return glm::vec3(1.0f); }

    // 0 <-> 3 and 4 <-> 7; the other directions stay.
    static int MirrorDirection(int direction);
    // The body renderer: the figure's own sprite renderer, else the first active one among
    // its children, else the one of a child named "sprite" (even inactive).
    SpriteRenderer* FindBodyRenderer() const;

    static void VisitFields(FieldVisitor& v, Character& self);

protected:
    void Awake() override;

private:
    Animator* Anim() const;
    bool HasParameter(const std::string& name) const;
    // Sets the trigger when the animator has it; true when it was set.
    bool FireIfPresent(const std::string& name);
    // Fires prefix + (mirrored) direction, else for directions above 3 tries direction & 3.
    void FirePose(const std::string& prefix, int direction, bool fallBack);
    void ResetSingLongTriggers();
    void ApplyBaseTint();
    float ClipLength(const std::string& clipName) const;
    void OnAnimationFinished(int serial);

    int animationSerial_ = 0;
};

}  // namespace nf
