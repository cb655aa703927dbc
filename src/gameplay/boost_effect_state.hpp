#pragma once
// Booster flags of the round (the booster buttons set them before a round): the five flags,
// the factors the round applies, the offer between a lost round and its replay, and the
// booster button (`BoostItem`), which sets a flag once its rewarded advert was watched.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

class Text;

enum class BoostType { Health, SpeedDown, SpeedUp, GhostTap, LuckyStar };

struct BoostEffectState {
    static inline bool isHealthBoost = false;
    static inline bool isSpeedDownBoost = false;
    static inline bool isSpeedUpBoost = false;
    static inline bool isGhostTapBoost = false;    // wrong presses cost no health
    static inline bool isLuckyStarBoost = false;   // a lucky star is due when the music starts

    static float GetBoostSpeedFactor();
    static float GetBoostHealthFactor();
    static void ResetBoostEffects();

    // The boosters the replay may offer, in order: Health, GhostTap (when the play context
    // offers the ghost-tapping item), LuckyStar (when it offers the lucky-star booster); each
    // only while its flag is off.
    static std::vector<BoostType> OfferCandidates(bool ghostTapOffered, bool luckyStarOffered);
    // One candidate with equal chance from the process-wide random source; none when empty.
    static std::optional<BoostType> DrawOffer(const std::vector<BoostType>& candidates);
    static bool& Flag(BoostType type);
};

// "Health", "SpeedDown", ...
const char* BoostTypeName(BoostType type);

class BoostItem : public MonoBehaviour {
public:
    Handle<SceneObject> gInUse;   // may be absent
    Handle<Text> txtInfo;
    BoostType boostType = BoostType::Health;

    void OnBtnClick();
    void OnActive();
    void OnAdNotWatched();

    static void VisitFields(FieldVisitor& v, BoostItem& b);

protected:
    void Start() override;

private:
    bool asking_ = false;   // a second press while the advert is asked for does nothing
};

}  // namespace nf
