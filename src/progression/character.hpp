#pragma once
// Stage figure (first cut): what the stage, the note boxes and the health bar use of a
// figure today. The figure turns game events into animator trigger names; until the animator
// component drives it, the last trigger it fired is kept in `lastTrigger` (and each one is
// appended to `firedTriggers`) for the animation glue and the tests to read. The full figure
// (animator parameters, idle speeds, tints, bounds) grows from here.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/color.hpp"
#include "engine/core/engine.hpp"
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

class Character : public MonoBehaviour, public ISinger, public music::ITickable {
public:
    // Health-bar icons (sprite names): normal and losing.
    std::string icon;
    std::string iconDie;
    bool isHeroPrefab = false;
    float characterSelectionScale = 1.0f;
    bool isSwapCharacter = false;          // stands mirrored: left and right exchange
    std::string tag;
    std::vector<std::string> tags;
    bool isCustomHealthBarColor = false;
    Color healthBarColor = Color::white();
    Handle<Transform> footTranform;        // none: the figure's own position is the foot
    int sortingOrder = 0;                  // drawing order of the body sprite

    // Run-time: trigger names fired so far (newest last) and the newest.
    std::string lastTrigger;
    std::vector<std::string> firedTriggers;
    int lastIdleBpm = 0;

    void Sing(int direction) override;
    void SingLongStart(int direction) override;
    void SingLongEnd(int direction) override;
    void MissNote(int direction) override;
    void Tick(int bpm) override { Idle(bpm); }
    void Idle(int bpm);

    // True when `tags` holds t or `tag` equals it.
    bool HasTag(const std::string& t) const;

    glm::vec3 GetFootPosition() const;
    // Moves the figure so that its foot point lands on `point`.
    void SetPosition(const glm::vec3& point);
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    // 0 <-> 3 and 4 <-> 7; the other directions stay.
    static int MirrorDirection(int direction);

    static void VisitFields(FieldVisitor& v, Character& self);

private:
    void Fire(const std::string& name);
};

}  // namespace nf
