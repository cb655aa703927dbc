#pragma once
// The two-player round's keys on a desktop: D, F, J and K press the lower side's lanes and
// the four arrow keys (left, down, up, right) the upper side's, by lane index, each at its
// lane's x on its side's line. Like LaneKeyBinder the points are refreshed every frame and
// removed with the round; only the input binding differs.
#include "engine/core/engine.hpp"

namespace nf {

class TwoSideKeyBinder : public MonoBehaviour {
public:
    static constexpr const char* kLowerKeys[4] = {"d", "f", "j", "k"};
    static constexpr const char* kUpperKeys[4] = {"left", "down", "up", "right"};

    static void VisitFields(FieldVisitor&, TwoSideKeyBinder&) {}
    bool bound() const { return bound_; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool bound_ = false;
};

}  // namespace nf
