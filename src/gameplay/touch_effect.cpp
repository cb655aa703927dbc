/*
 * Play sets the burst's start colour and fires the trigger of the same index, while
 * SetEffectDirection mirrors the burst separately.
 */
#include "gameplay/touch_effect.hpp"

namespace nf {

void TouchEffect::SetColorId(int index) {
    // An index outside the list keeps the previous start colour.
    if (index >= 0 && index < static_cast<int>(colorLane.size()))
        particleStartColor = colorLane[static_cast<size_t>(index)];
}

void TouchEffect::SetEffectDirection(bool upward) {
    // The whole scale is overwritten, so x and z become 1 whatever they were.
    if (SceneObject* p = particle.get()) p->transform()->SetLocalScale({1.0f, upward ? -1.0f : 1.0f, 1.0f});
}

void TouchEffect::Play(int index) {
    if (particle) {
        SetColorId(index);
        ++playCount;
    }
    // The trigger does not depend on the particle: it fires even when there is no burst to play.
    if (index >= 0 && index < static_cast<int>(listTrigger.size()))
        if (DoTrigger* t = listTrigger[static_cast<size_t>(index)].get()) t->Trigger();
}

void TouchEffect::VisitFields(FieldVisitor& v, TouchEffect& self) {
    v.field("particle", self.particle);
    v.field("colorLane", self.colorLane);
    v.field("listTrigger", self.listTrigger);
    v.field("time", self.time);
    v.field("id", self.id);
    v.field("particleStartColor", self.particleStartColor);
    v.field("playCount", self.playCount);
}

}  // namespace nf
