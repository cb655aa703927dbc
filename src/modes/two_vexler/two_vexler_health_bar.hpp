#pragma once
// The shared bar of the two-player round: player one's share of the combined score (0 to 1).
// The fill shows player two's part, the slider player one's; the icons take their losing
// faces at the ends (share <= 0.25: the player character's, >= 0.75: the opponent's), and both
// shares are printed with two decimals. Every health operation of the base bar is switched
// off, so this bar never empties and the round never reaches a game over.
#include <string>

#include "gameplay/health_bar.hpp"

namespace nf {

class TwoVexlerHealthBar : public HealthBar {
public:
    static constexpr float kLowShare = 0.25f;
    static constexpr float kHighShare = 0.75f;

    Handle<SceneObject> txtOpponentHealth;
    Handle<SceneObject> txtPlayerHealth;
    // What the two texts show (kept also without text objects).
    std::string opponentHealthText;
    std::string playerHealthText;
    // The bar's turn: flipped over its horizontal axis for the player opposite.
    bool isFlipped = false;

    static void VisitFields(FieldVisitor& v, TwoVexlerHealthBar& s);

    void UpdateBar() override {}
    void Increase(int) override {}
    void Decrease(float, int) override {}
    void Decrease(float) override {}

    void UpdateBar(float share);
    void UpdateHealthText(float share);
    // Two decimals of a share, halves to the even neighbour (in double).
    static std::string ShareText(double share);

protected:
    void Start() override;
};

}  // namespace nf
