/*
 * Copies a scene object with its components and descendants, and points the copy's internal
 * handles at the copied objects. cloneTree builds the tree and records each original with its copy
 * in a RemapTable. instantiateImpl then places the copy under the parent, runs RemapVisitor over
 * the copied components, sets the pose and calls World::Propagate last. Remapping has to wait for
 * the whole tree, since a handle may point at an object cloned later.
 */
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/serialize.hpp"
#include "engine/core/world.hpp"

namespace nf {

// Returns null for a type without a create function, such as one that is not
// default-constructible.
Component* World::AttachQuiet(SceneObject* o, const ComponentType& type) {
    if (!type.create) return nullptr;
    return o->attach(std::unique_ptr<Component>(type.create()), type, false);
}

Component* World::AttachQuiet(SceneObject* o, std::unique_ptr<Component> c, const ComponentType& type) {
    return o->attach(std::move(c), type, false);
}

namespace {

using RemapTable = std::unordered_map<const Object*, Object*>;

// Collects a component's visited values in order, then writes them into another instance
// of the same type (for component types that cannot be copy-constructed).
class CollectVisitor : public FieldVisitor {
public:
    // Names are ignored and each kind of field has its own list, so ApplyVisitor relies on
    // VisitFields visiting both instances in the same order.
    std::vector<nlohmann::json> plains;
    std::vector<HandleBase> handles;
    std::vector<std::vector<HandleBase>> lists;
    void plain(std::string_view, const PlainRef& r) override { plains.push_back(r.get(r.value)); }
    void handle(std::string_view, HandleBase& h, const HandleType&) override { handles.push_back(h); }
    void handleList(std::string_view, const HandleListRef& l) override {
        std::vector<HandleBase> v;
        for (size_t i = 0; i < l.size(l.list); ++i) v.push_back(l.at(l.list, i));
        lists.push_back(std::move(v));
    }
};

class ApplyVisitor : public FieldVisitor {
public:
    CollectVisitor& src;
    size_t p = 0, h = 0, l = 0;
    explicit ApplyVisitor(CollectVisitor& s) : src(s) {}
    void plain(std::string_view, const PlainRef& r) override {
        if (p < src.plains.size()) r.set(r.value, src.plains[p++]);
    }
    void handle(std::string_view, HandleBase& hb, const HandleType&) override {
        // Writes just the slot and generation. A cast cached in the full Handle is checked against
        // that key, so a stale one is not used.
        if (h < src.handles.size()) hb = src.handles[h++];
    }
    void handleList(std::string_view, const HandleListRef& lr) override {
        if (l >= src.lists.size()) return;
        auto& v = src.lists[l++];
        // Sizes the list before indexing; an empty source also clears entries the new instance got
        // by default.
        lr.resize(lr.list, v.size());
        for (size_t i = 0; i < v.size(); ++i) lr.at(lr.list, i) = v[i];
    }
};

class RemapVisitor : public FieldVisitor {
public:
    const RemapTable& table;
    explicit RemapVisitor(const RemapTable& t) : table(t) {}
    void plain(std::string_view, const PlainRef&) override {}
    void handle(std::string_view, HandleBase& h, const HandleType&) override { remap(h); }
    void handleList(std::string_view, const HandleListRef& l) override {
        for (size_t i = 0; i < l.size(l.list); ++i) remap(l.at(l.list, i));
    }
    // A target outside the copied tree is not in the table, so the handle keeps it: a copied
    // button aimed at its own panel gets the new panel, while one aimed at an object elsewhere in
    // the scene still points there.
    void remap(HandleBase& h) const {
        Object* o = h.object();
        if (!o) return;
        auto it = table.find(o);
        if (it != table.end()) h.reset(it->second);
    }
};

Component* cloneComponent(const Component& src, SceneObject* dst) {
    const ComponentType& type = src.type();
    if (type.clone) return World::AttachQuiet(dst, std::unique_ptr<Component>(type.clone(src)), type);
    Component* c = World::AttachQuiet(dst, type);
    if (!c) {
        Debug::LogError("Instantiate: component type " + type.name + " can neither be copied nor created; skipped");
        return nullptr;
    }
    if (type.visit) {
        CollectVisitor cv;
        // The visit function takes a mutable component, but CollectVisitor just reads from it.
        type.visit(cv, const_cast<Component&>(src));
        ApplyVisitor av(cv);
        try {
            // A throw ends the visit at that field: earlier fields are copied, later ones keep
            // their defaults, and the component stays attached.
            type.visit(av, *c);
        } catch (const std::exception& e) {
            Debug::LogError("Instantiate: copying fields of " + type.name + ": " + e.what());
        }
    }
    if (auto* b = dynamic_cast<const Behaviour*>(&src)) World::SetEnabledQuiet(static_cast<Behaviour*>(c), b->enabled());
    return c;
}

SceneObject* cloneTree(const SceneObject* src, SceneObject* parent, RemapTable& table, std::vector<Component*>& made,
                       int depth = 0) {
    bool ui = src->rectTransform() != nullptr;
    SceneObject* o = World::NewObject(src->name, parent, ui, false);
    o->tag = src->tag;
    o->layer = src->layer;
    World::SetActiveSelfQuiet(o, src->activeSelf());
    if (ui) *o->rectTransform() = *src->rectTransform();
    else *o->transform() = *src->transform();
    table[src] = o;
    table[src->transform()] = o->transform();
    for (Component* c : src->components()) {
        // The new object already has its transform, with the values assigned above.
        if (c == src->transform()) continue;
        if (Component* copy = cloneComponent(*c, o)) {
            table[c] = copy;
            made.push_back(copy);
        }
    }
    // The root is depth 0, so a limit of 3 would keep depths 0, 1 and 2.
    if (depth + 1 >= serialize::kMaxTreeDepth && !src->children().empty()) {
        Debug::LogError("Instantiate: \"" + src->name + "\" has objects nested deeper than " +
                        std::to_string(serialize::kMaxTreeDepth) + " levels; the copy leaves them out");
        return o;
    }
    // Destroyed children can stay in memory until the end of the frame and must not return as live
    // copies.
    for (auto& ch : src->children())
        if (!ch->isDestroyed()) cloneTree(ch.get(), o, table, made, depth + 1);
    return o;
}

// setWorld places the copy at pos and rot, and keepWorld at the original's world pose. With
// neither, the local values stay: local (1,0,0) under an unrotated, unscaled parent at (5,0,0)
// ends up at (6,0,0).
SceneObject* instantiateImpl(const SceneObject* original, SceneObject* parent, bool setWorld, bool keepWorld,
                             const glm::vec3& pos, const glm::quat& rot) {
    if (!original || original->isDestroyed()) {
        Debug::LogError("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    if (parent && parent->isDestroyed()) parent = nullptr;
    if (parent && parent->isTemplate()) {
        Debug::LogError("Instantiate: \"" + parent->name + "\" is a template and cannot hold copies; the copy goes to the scene root");
        parent = nullptr;
    }
    // Read from the original, because the copy carries over local values but not the original's
    // parents.
    glm::vec3 wp = original->transform()->position();
    glm::quat wr = original->transform()->rotation();
    RemapTable table;
    std::vector<Component*> made;
    // The copy is built detached from the parent's wake-up: its objects stay asleep until
    // the references are remapped.
    SceneObject* copy = cloneTree(original, nullptr, table, made);
    if (parent) {
        // Between release and ReparentQuiet no smart pointer here owns the copy, so nothing that
        // can return early belongs between them.
        World::Detach(copy).release();   // moved under the parent below
        World::ReparentQuiet(copy, parent);
    }
    for (Component* c : made) {
        if (!c->type().visit) continue;
        RemapVisitor rv(table);
        c->type().visit(rv, *c);
    }
    if (setWorld) {
        copy->transform()->SetPosition(pos);
        copy->transform()->SetRotation(rot);
    } else if (keepWorld) {
        copy->transform()->SetPosition(wp);
        copy->transform()->SetRotation(wr);
    }
    // Comes last so that whatever wakes sees remapped handles and the final pose. A copy without a
    // parent counts as being under an active one.
    World::Propagate(copy, parent ? parent->activeInHierarchy() : true);
    return copy;
}

}  // namespace

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, bool worldPositionStays) {
    return instantiateImpl(original, parent, false, worldPositionStays, {}, {});
}

SceneObject* Instantiate(const SceneObject* original, const glm::vec3& position, const glm::quat& rotation, SceneObject* parent) {
    return instantiateImpl(original, parent, true, false, position, rotation);
}

}  // namespace nf
