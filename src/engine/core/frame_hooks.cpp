/*
 * Keeps one process-wide list of callbacks tagged with a frame phase; Run calls the matching ones
 * in the order they were added.
 */
#include "engine/core/frame_hooks.hpp"

#include <algorithm>
#include <vector>

namespace nf {
namespace {
struct Entry {
    int id;
    FramePhase phase;
    FrameHooks::Hook hook;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
int g_next = 1;
}  // namespace

int FrameHooks::Add(FramePhase phase, Hook hook) {
    int id = g_next++;
    entries().push_back({id, phase, std::move(hook)});
    return id;
}

void FrameHooks::Remove(int id) {
    std::erase_if(entries(), [id](const Entry& e) { return e.id == id; });
}

void FrameHooks::Run(FramePhase phase) {
    // Copy so a hook may add or remove hooks while running.
    std::vector<Hook> due;
    for (auto& e : entries())
        if (e.phase == phase) due.push_back(e.hook);
    // A hook removed by an earlier one still runs this once; an added one waits for the next Run.
    for (auto& h : due) h();
}

}  // namespace nf
