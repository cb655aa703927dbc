#pragma once
// The one "current instance" slot of a component type: a weak handle that reads null once the
// instance is destroyed, reset with the rest of the process state.
//
//   class PlayerHealth2 : public MonoBehaviour {
//   public:
//       static PlayerHealth2* ins() { return CurrentSlot<PlayerHealth2>::Get(); }
//       void Awake() override { CurrentSlot<PlayerHealth2>::Set(this); }
//   };
//
// Each type has exactly one slot; interfaces that several types implement (the round) keep
// one slot of the interface type.
#include <string>
#include <typeinfo>

#include "engine/core/handle.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

template <typename T>
class CurrentSlot {
public:
    static T* Get() { return Slot().get(); }
    static void Set(T* instance) { Slot() = instance ? Handle<T>(instance) : Handle<T>(); }
    static void Clear() { Slot() = Handle<T>(); }
    // Clears the slot only when it still holds `instance` (an OnDestroy that must not wipe a
    // newer instance).
    static void ClearIf(const T* instance) {
        if (Slot().get() == instance) Slot() = Handle<T>();
    }

private:
    static Handle<T>& Slot() {
        static Handle<T> slot;
        static const bool registered = ProcessState::RegisterReset(
            std::string("current_slot:") + typeid(T).name(), [] { Slot() = Handle<T>(); });
        (void)registered;
        return slot;
    }
};

}  // namespace nf
