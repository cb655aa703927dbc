#pragma once
// The particle burst at a hit, coloured by the note's direction index. The round owns the
// pools (keyed by `id`) and returns an effect to its pool after `time` seconds.
//
// Headless by design: the burst is the `particle` object; the colour the burst starts with
// is kept in `particleStartColor` and every play bumps `playCount`, for the particle glue
// to pick up. The direction turns the particle object itself (its local scale).
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/engine.hpp"
#include "foundation/do_trigger.hpp"

namespace nf {

class TouchEffect : public MonoBehaviour {
public:
    Handle<SceneObject> particle;              // the burst, or none
    std::vector<Color> colorLane;              // start colour per colour index
    std::vector<Handle<DoTrigger>> listTrigger;// trigger per colour index
    float time = 1.0f;                         // seconds out before it goes back to its pool
    std::string id = "default";                // pool key

    // Read by the particle glue.
    Color particleStartColor = Color::white();
    int playCount = 0;

    void SetColorId(int index);
    void SetEffectDirection(bool upward);
    void Play(int index);

    static void VisitFields(FieldVisitor& v, TouchEffect& self);
};

}  // namespace nf
