#include "engine/core/process_state.hpp"

#include <utility>

namespace nf {
namespace {

struct Entry {
    std::string name;
    ProcessState::ResetFn fn;
};

// Function-local so registration from other translation units' static initialisers is safe.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

bool ProcessState::RegisterReset(const std::string& name, ResetFn fn) {
    auto& reg = Registry();
    for (const auto& e : reg)
        if (e.name == name) return true;
    reg.push_back({name, std::move(fn)});
    return true;
}

void ProcessState::ResetAll() {
    // A reset may register another (first use of a lazily built static); index, do not iterate.
    auto& reg = Registry();
    for (size_t i = 0; i < reg.size(); ++i) {
        auto fn = reg[i].fn;
        if (fn) fn();
    }
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> out;
    for (const auto& e : Registry()) out.push_back(e.name);
    return out;
}

}  // namespace nf
