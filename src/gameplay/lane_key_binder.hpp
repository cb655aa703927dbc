#pragma once
// Binds D, F, J, K and the four arrow keys to the round's four lanes (the lane's x on the
// tap area's line, in screen pixels) so that a desktop player presses lanes like fingers.
// The bindings are the shared key-touch filter's, refreshed every frame (the window may be
// resized); they are removed with the round.
#include "engine/core/engine.hpp"

namespace nf {

class LaneKeyBinder : public MonoBehaviour {
public:
    static void VisitFields(FieldVisitor&, LaneKeyBinder&) {}
    bool bound() const { return bound_; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool bound_ = false;
};

}  // namespace nf
