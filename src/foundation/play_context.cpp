#include "foundation/play_context.hpp"

#include "engine/core/process_state.hpp"

namespace nf {

IPlayContext*& IPlayContext::Slot() {
    static IPlayContext* current = nullptr;
    return current;
}

NF_REGISTER_RESET("foundation.play_context", [] { IPlayContext::SetCurrent(nullptr); });

}  // namespace nf
