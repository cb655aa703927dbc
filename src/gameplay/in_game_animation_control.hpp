#pragma once
// The play state of one stage animation object: set once it has started, and whether the
// skip button may pass over it.
#include "engine/core/engine.hpp"

namespace nf {

class InGameAnimationControl : public MonoBehaviour {
public:
    bool isPlayed = false;
    bool canIgnore = false;
    static void VisitFields(FieldVisitor& v, InGameAnimationControl& self) {
        v.field("isPlayed", self.isPlayed);
        v.field("canIgnore", self.canIgnore);
    }
};

}  // namespace nf
