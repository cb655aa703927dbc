/*
 * Keeps one process-wide list of draw callbacks sorted by order, and runs them all into a cleared
 * list for each frame.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <vector>

namespace nf::render {
namespace {
struct Entry {
    int id;
    int order;
    RenderSystem::Contributor fn;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
int g_next = 1;
}  // namespace

int RenderSystem::AddContributor(int order, Contributor contributor) {
    int id = g_next++;
    auto& e = entries();
    // upper_bound lands after entries of equal order, which keeps them in registration order.
    auto at = std::upper_bound(e.begin(), e.end(), order, [](int o, const Entry& x) { return o < x.order; });
    e.insert(at, Entry{id, order, std::move(contributor)});
    return id;
}

void RenderSystem::RemoveContributor(int id) {
    std::erase_if(entries(), [id](const Entry& x) { return x.id == id; });
}

void RenderSystem::Build(DrawList& out) {
    out.Clear();
    auto copy = entries();  // a contributor may add or remove contributors
    // A contributor removed during this loop still runs this time, and one added first runs in the
    // next Build.
    for (auto& e : copy) e.fn(out);
}

}  // namespace nf::render
