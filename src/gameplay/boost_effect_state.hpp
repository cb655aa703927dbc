#pragma once
// Booster flags of the round (the booster buttons set them before a round): the five flags
// and the factors the round applies. The booster buttons themselves come later.
namespace nf {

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
};

}  // namespace nf
