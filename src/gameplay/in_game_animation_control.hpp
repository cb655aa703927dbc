#pragma once
// Marker on a stage animation object (start, end and lose lists): whether it has started
// playing, and whether the skip button may pass over it.
#include "engine/core/engine.hpp"

namespace nf {

class InGameAnimationControl : public MonoBehaviour {
public:
    bool canIgnore = true;
    bool isPlayed = false;

    static void VisitFields(FieldVisitor& v, InGameAnimationControl& self) {
        v.field("canIgnore", self.canIgnore);
        v.field("isPlayed", self.isPlayed);
    }
};

}  // namespace nf
