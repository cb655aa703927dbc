#include "music/round_link.hpp"

namespace nf {

Handle<Component>& CurrentRound::slot() {
    static Handle<Component> h;
    return h;
}

void CurrentRound::Set(Component* round) { slot() = Handle<Component>(round); }

void CurrentRound::Clear(Component* round) {
    if (!round || slot().get() == round) slot() = Handle<Component>();
}

IMusicRound* CurrentRound::Get() { return dynamic_cast<IMusicRound*>(slot().get()); }

}  // namespace nf
