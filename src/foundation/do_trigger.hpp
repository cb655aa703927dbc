#pragma once
// Base of scene triggers: components that hold lists of triggers call Trigger on each;
// subclasses play their animation, effect or sound. The base does nothing.
#include "engine/core/component.hpp"

namespace nf {

class DoTrigger : public MonoBehaviour {
public:
    virtual void Trigger() {}
};

}  // namespace nf
