/*
 * Keeps one process-wide failure flag with its reason, which the registered reset hook returns to
 * the unfailed state.
 */
#include "engine/core/run_status.hpp"

#include "engine/core/process_state.hpp"

namespace nf {
namespace {

struct State {
    bool failed = false;
    std::string reason;
};

State& S() {
    static State s;
    return s;
}

NF_REGISTER_RESET("engine.run_status", [] { RunStatus::Reset(); });

}  // namespace

void RunStatus::Fail(const std::string& reason) {
    if (S().failed) return;
    S().failed = true;
    S().reason = reason;
}
bool RunStatus::failed() { return S().failed; }
// Reset empties the string behind a reference handed out earlier.
const std::string& RunStatus::reason() { return S().reason; }
void RunStatus::Reset() { S() = State{}; }

}  // namespace nf
