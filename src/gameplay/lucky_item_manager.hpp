#pragma once
// Lucky items of a round: the interface the round calls. No manager exists yet (the lucky
// items come later), so `ins()` answers null and the round skips every lucky-item step.
#include "engine/core/current_slot.hpp"
#include "engine/core/engine.hpp"

namespace nf {

enum class LuckyItemKind { LuckyStar, LuckyStarItemBoost };

class LuckyItemManager : public MonoBehaviour {
public:
    static LuckyItemManager* ins() { return CurrentSlot<LuckyItemManager>::Get(); }

    virtual void GenerateLuckyItem(LuckyItemKind /*kind*/) {}
    virtual float GetScoreBoost() const { return 1.0f; }
    virtual bool HandleTouch(float /*x*/, float /*lineY*/, float /*z*/, bool /*upward*/) { return false; }
    virtual bool IsNotLoseHpWhenMissNote() const { return false; }
    virtual bool IsNotLoseHpWhenTouchWrong() const { return false; }

    static void VisitFields(FieldVisitor&, LuckyItemManager&) {}

protected:
    void Awake() override { CurrentSlot<LuckyItemManager>::Set(this); }
};

}  // namespace nf
