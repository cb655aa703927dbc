#pragma once
// One reset point for process-wide state.
//
// Every static that a run can change (singleton instances, "current" slots, caches, counters,
// tunables read from remote values) registers how to put itself back to its start state.
// Test fixtures and the headless harness call ProcessState::ResetAll() and nothing else, so a
// test binary behaves the same run whole, shuffled or one test per process.
//
//   // in a .cpp next to the static it resets:
//   NF_REGISTER_RESET("music.current_detail", [] { TwoVexlerSongUIDetail::Current() = {}; });
//
// Resets run in registration order; a name registered twice keeps the first function and logs
// nothing (static initialisers in inline headers may run once per translation unit).
#include <functional>
#include <string>
#include <vector>

namespace nf {

class ProcessState {
public:
    using ResetFn = std::function<void()>;

    // Registers a reset under a unique name; returns true so it can initialise a static.
    static bool RegisterReset(const std::string& name, ResetFn fn);
    // Runs every registered reset, in registration order.
    static void ResetAll();
    // Names in registration order (for tests and diagnostics).
    static std::vector<std::string> Names();
};

}  // namespace nf

#define NF_RESET_CAT2(a, b) a##b
#define NF_RESET_CAT(a, b) NF_RESET_CAT2(a, b)
// Registers a reset at static-initialisation time of the translation unit it stands in.
#define NF_REGISTER_RESET(name, ...) \
    static const bool NF_RESET_CAT(nf_reset_registered_, __COUNTER__) = ::nf::ProcessState::RegisterReset(name, __VA_ARGS__)
