#include "engine/core/enabled_list.hpp"

#include <unordered_map>
#include <utility>

namespace nf::detail {

namespace {

// Sibling indices learnt one parent at a time: each parent's child list is read once per sort.
class SiblingIndices {
public:
    explicit SiblingIndices(const std::vector<SceneObject*>& roots) {
        for (size_t i = 0; i < roots.size(); ++i) index_[roots[i]] = static_cast<int>(i);
    }
    int Of(const SceneObject* o) {
        if (auto it = index_.find(o); it != index_.end()) return it->second;
        const SceneObject* p = o->parent();
        if (!p) return static_cast<int>(index_.size());   // not a known root: after every root
        const auto& children = p->children();
        for (size_t i = 0; i < children.size(); ++i) index_[children[i].get()] = static_cast<int>(i);
        auto it = index_.find(o);
        return it != index_.end() ? it->second : static_cast<int>(children.size());
    }

private:
    std::unordered_map<const SceneObject*, int> index_;
};

// Root position, then the sibling index at every level down to the object.
std::vector<int> HierarchyKey(const SceneObject* o, SiblingIndices& indices) {
    std::vector<int> key;
    for (; o; o = o->parent()) key.push_back(indices.Of(o));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void SortInHierarchyOrder(std::vector<Component*>& components) {
    SiblingIndices indices(SceneRoots());
    std::vector<std::pair<std::vector<int>, Component*>> keyed;
    keyed.reserve(components.size());
    for (Component* c : components) keyed.emplace_back(HierarchyKey(c->gameObject(), indices), c);
    // A parent's key is a prefix of its children's, so it sorts first, as in a depth-first walk.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) components[i] = keyed[i].second;
}

}  // namespace nf::detail
