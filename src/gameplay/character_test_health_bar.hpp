#pragma once
// The health bar of the character-test round: it keeps the look it was built with (its
// health still counts as the base bar's).
#include "gameplay/health_bar.hpp"

namespace nf {

class CharacterTestHealthBar : public HealthBar {
public:
    void UpdateBar() override {}
    static void VisitFields(FieldVisitor& v, CharacterTestHealthBar& self) { HealthBar::VisitFields(v, self); }
};

}  // namespace nf
