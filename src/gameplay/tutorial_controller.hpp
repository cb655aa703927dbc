#pragma once
// The first-play lesson: the round adds it on the first story song. Only its hook-up to the
// round's box events so far; the lessons (hand, dialogue, pauses) come later.
#include "engine/core/engine.hpp"
#include "gameplay/box_event.hpp"

namespace nf {

class TutorialController : public MonoBehaviour {
public:
    int touchedBoxes = 0;
    int missesOrWrongTaps = 0;
    static void VisitFields(FieldVisitor&, TutorialController&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BoxEvent::Id touchId_ = 0, missId_ = 0;
};

}  // namespace nf
