/*
 * Builds live object trees from JSON and writes them back out. Loading runs in passes: readNode
 * creates objects depth first and fills their fields through ReadVisitor, while references are
 * only queued in the shared LoadContext. Once the whole tree exists, resolveRefs turns the queued
 * paths into handles, so an object can refer to one that appears later in the file. Scene roots
 * are woken last, after their handles are set, whereas templates are returned without that step.
 * Bad input is logged and skipped, so one wrong value does not stop the rest from loading.
 */
#include "engine/core/serialize.hpp"

#include <limits>
#include <set>
#include <type_traits>
#include <utility>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/core/world.hpp"

namespace nf::serialize {

namespace {

// A reference waiting for its target. The handle is a raw pointer to storage owned elsewhere, so
// that storage must neither move nor be freed before resolveRefs has run.
struct PendingRef {
    HandleBase* handle;
    const HandleType* type;
    std::string path;
    std::string label;
};

// State of one load call, passed by reference through the recursion so that errors carry the file
// label and references from every depth end up in one queue.
struct LoadContext {
    std::string file;
    std::vector<PendingRef> refs;
    bool cutDeep = false;  // the depth error is logged once per file

    void error(const std::string& path, const std::string& what) const {
        Debug::LogError(file + ": " + path + ": " + what);
    }
};

// Builds the place shown in errors: "objects[3]" with key "children" and index 0 gives
// "objects[3].children[0]".
std::string indexed(const std::string& path, const char* key, size_t i) {
    return path + "." + key + "[" + std::to_string(i) + "]";
}

// Reads one plain member of an object node; a value of the wrong kind is an error naming
// the place, and the default stays.
template <class T>
void readMember(const nlohmann::json& node, const char* key, T& out, const std::string& path, LoadContext& ctx) {
    if (auto error = json::ReadMember(node, key, out, path)) Debug::LogError(ctx.file + ": " + *error);
}

// Receives a component's fields by name from its type's visit function and fills them from one
// JSON object. It keeps references to that object and to the context, so both must outlive it.
class ReadVisitor : public FieldVisitor {
public:
    ReadVisitor(const nlohmann::json& obj, LoadContext& ctx, std::string typeName, std::string path)
        : obj_(obj), ctx_(ctx), type_(std::move(typeName)), path_(std::move(path)) {}

    void plain(std::string_view n, const PlainRef& r) override {
        // An absent field is no error: the component keeps the value it was created with.
        auto it = obj_.find(std::string(n));
        if (it == obj_.end()) return;
        // Marked before the value is converted, so a known field with a bad value gives one error
        // and is not reported again as unknown.
        seen_.emplace(n);
        try {
            r.set(r.value, *it);
        } catch (const std::exception& e) {
            Debug::LogError(ctx_.file + ": field \"" + std::string(n) + "\" of " + type_ + ": " + place(n) + ": " +
                            json::PlainReason(e.what()));
        }
    }
    void handle(std::string_view n, HandleBase& h, const HandleType& t) override {
        auto it = obj_.find(std::string(n));
        if (it == obj_.end()) return;
        seen_.emplace(n);
        readRef(n, *it, h, t);
    }
    void handleList(std::string_view n, const HandleListRef& l) override {
        auto it = obj_.find(std::string(n));
        if (it == obj_.end()) return;
        seen_.emplace(n);
        if (!it->is_array()) {
            Debug::LogError(ctx_.file + ": field \"" + std::string(n) + "\" of " + type_ + ": " + place(n) + ": expected an array of paths");
            return;
        }
        // The list gets its final size before any element is read, because readRef queues the
        // address of each element. Resizing between reads could move the elements and leave queued
        // pointers dangling.
        l.resize(l.list, it->size());
        for (size_t i = 0; i < it->size(); ++i) readRef(n, (*it)[i], l.at(l.list, i), *l.type);
    }
    // Must run after the visit, since it reports every key the visitor was not asked for. "type"
    // and "enabled" are exempt because readComponents handles them itself.
    void reportUnknown() const {
        for (auto& [k, v] : obj_.items()) {
            if (k == "type" || k == "enabled") continue;
            if (!seen_.count(k)) Debug::LogError(ctx_.file + ": unknown field \"" + k + "\" in " + type_);
        }
    }

private:
    std::string place(std::string_view n) const { return path_ + "." + std::string(n); }
    void readRef(std::string_view n, const nlohmann::json& j, HandleBase& h, const HandleType& t) {
        if (j.is_null()) {
            h.reset();
        } else if (j.is_string()) {
            // Cleared now, so a path that later resolves to nothing leaves an empty handle rather
            // than an old target.
            h.reset();
            ctx_.refs.push_back({&h, &t, j.get<std::string>(), "field \"" + std::string(n) + "\" of " + type_});
        } else {
            // A number, object or other wrong kind leaves the handle as it was, unlike null, which
            // clears it.
            Debug::LogError(ctx_.file + ": field \"" + std::string(n) + "\" of " + type_ + ": " + place(n) +
                            ": a reference must be a path or null");
        }
    }
    const nlohmann::json& obj_;
    LoadContext& ctx_;
    std::string type_;
    std::string path_;
    std::set<std::string, std::less<>> seen_;
};

void readComponentFields(Component& c, const nlohmann::json& fields, LoadContext& ctx, const std::string& path) {
    if (!fields.is_object()) {
        ctx.error(path, "expected an object of fields for " + c.type().name);
        return;
    }
    ReadVisitor v(fields, ctx, c.type().name, path);
    // A type without a visit function has no known fields, so its keys are then reported as
    // unknown.
    if (c.type().visit) c.type().visit(v, c);
    v.reportUnknown();
}

void readComponents(SceneObject* o, const nlohmann::json& list, LoadContext& ctx, const std::string& path) {
    const std::string& name = o->name;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& cn = list[i];
        const std::string at = indexed(path, "components", i);
        // For a non-object entry this is just a placeholder iterator; the check below tests
        // is_object first and so never dereferences it.
        auto type = cn.is_object() ? cn.find("type") : cn.end();
        if (!cn.is_object() || type == cn.end() || !type->is_string()) {
            Debug::LogError(ctx.file + ": a component of \"" + name + "\" has no \"type\" (" + at + ")");
            continue;
        }
        std::string typeName = type->get<std::string>();
        const ComponentType* t = ComponentRegistry::Find(typeName);
        if (!t || !t->create) {
            Debug::LogError(ctx.file + ": unknown component type \"" + typeName + "\" on \"" + name + "\"");
            continue;
        }
        // The object already has its transform, so an entry of this type fills the existing one
        // instead of attaching a second.
        if (typeName == "Transform" || typeName == "RectTransform") {
            readComponentFields(*o->transform(), cn, ctx, at);
            continue;
        }
        Component* c = World::AttachQuiet(o, *t);
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            // Starts from the current state, so a missing or malformed "enabled" changes nothing.
            bool enabled = b->enabled();
            readMember(cn, "enabled", enabled, at, ctx);
            World::SetEnabledQuiet(b, enabled);
        }
        readComponentFields(*c, cn, ctx, at);
    }
}

// Builds one node and its subtree. Returns null if the node is not an object or lies too deep; a
// node with bad fields is still built. Children attach through the parent argument, so their
// return values can be ignored.
SceneObject* readNode(const nlohmann::json& node, SceneObject* parent, bool templ, LoadContext& ctx,
                      const std::string& path, int depth) {
    if (!node.is_object()) {
        Debug::LogError(ctx.file + ": an object entry is not a JSON object (" + path + ")");
        return nullptr;
    }
    // Roots have depth 0, so depths 0 to 199 are built, which makes 200 levels. The check also
    // bounds the recursion on the call stack.
    if (depth >= kMaxTreeDepth) {
        // The exchange returns the old flag, so only the first node cut off in this load logs the
        // error.
        if (!std::exchange(ctx.cutDeep, true))
            ctx.error(path, "objects nested deeper than " + std::to_string(kMaxTreeDepth) + " levels; the deeper ones are left out");
        return nullptr;
    }
    std::string name = "Object";
    bool ui = false;
    readMember(node, "name", name, path, ctx);
    readMember(node, "ui", ui, path, ctx);
    // Only the root of a template is created with the template flag; its descendants are reached
    // through their parent.
    SceneObject* o = World::NewObject(name, parent, ui, templ && !parent);
    static const std::set<std::string, std::less<>> known{"name", "tag", "layer", "active", "ui", "transform", "components", "children"};
    for (auto& [k, v] : node.items())
        if (!known.count(k)) Debug::LogError(ctx.file + ": unknown key \"" + k + "\" on object \"" + name + "\"");
    readMember(node, "tag", o->tag, path, ctx);
    readMember(node, "layer", o->layer, path, ctx);
    if (node.contains("active")) {
        bool active = o->activeSelf();
        readMember(node, "active", active, path, ctx);
        World::SetActiveSelfQuiet(o, active);  // the flag only: waking happens once the whole tree exists
    }
    if (auto it = node.find("transform"); it != node.end()) readComponentFields(*o->transform(), *it, ctx, path + ".transform");
    if (auto it = node.find("components"); it != node.end()) {
        if (it->is_array()) readComponents(o, *it, ctx, path);
        else ctx.error(path + ".components", "expected an array");
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) ctx.error(path + ".children", "expected an array");
        else
            for (size_t i = 0; i < it->size(); ++i) readNode((*it)[i], o, templ, ctx, indexed(path, "children", i), depth + 1);
    }
    return o;
}

// Fills the queued handles. With a template root, paths start below that root, and "" or "." means
// the root itself. Otherwise the first path segment names one of the given roots.
void resolveRefs(LoadContext& ctx, SceneObject* templateRoot, const std::vector<SceneObject*>& roots) {
    for (auto& r : ctx.refs) {
        SceneObject* target = nullptr;
        std::string_view p = r.path;
        if (templateRoot) {
            target = (p.empty() || p == ".") ? templateRoot : templateRoot->FindChild(p);
        } else {
            // "Player/Arm" splits at index 6 into root "Player" and remainder "Arm". Without a
            // slash, find gives npos and the whole path is the root name.
            size_t slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            for (SceneObject* root : roots)
                if (root->name == first) {
                    // Several roots may share a name; if this one lacks the child, the search goes
                    // on with the next.
                    target = slash == std::string_view::npos ? root : root->FindChild(p.substr(slash + 1));
                    if (target) break;
                }
        }
        // Finding the object is not enough: the handle's type must also get its own kind of target
        // from it, and a null result here is logged like a missing path.
        Object* resolved = target ? r.type->resolve(target) : nullptr;
        if (!resolved) {
            Debug::LogError(ctx.file + ": " + r.label + ": nothing at \"" + r.path + "\"");
            continue;
        }
        r.handle->reset(resolved);
    }
}

}  // namespace

void LoadSceneObjects(const nlohmann::json& scene, const std::string& fileLabel) {
    LoadContext ctx{fileLabel, {}};
    const nlohmann::json* list = nullptr;
    // Both {"objects": [...]} and a bare array are accepted. Error places follow the form used:
    // "objects[0]" or "[0]".
    if (auto it = scene.is_object() ? scene.find("objects") : scene.end(); it != scene.end() && it->is_array()) list = &*it;
    else if (scene.is_array()) list = &scene;
    if (!list) {
        Debug::LogError(fileLabel + ": a scene file needs an \"objects\" array");
        return;
    }
    std::vector<SceneObject*> roots;
    const std::string listPath = list == &scene ? "" : "objects";
    for (size_t i = 0; i < list->size(); ++i)
        if (SceneObject* o = readNode((*list)[i], nullptr, false, ctx, listPath + "[" + std::to_string(i) + "]", 0)) roots.push_back(o);
    resolveRefs(ctx, nullptr, roots);
    // Waking waits until every root is built and every reference resolved, so code that runs on
    // waking can already use its handles.
    for (SceneObject* r : roots) World::Propagate(r, true);
}

SceneObject* LoadTemplate(const nlohmann::json& node, const std::string& fileLabel) {
    LoadContext ctx{fileLabel, {}};
    if (!node.is_object()) {
        Debug::LogError(fileLabel + ": a template must be a JSON object");
        return nullptr;
    }
    SceneObject* root = readNode(node, nullptr, true, ctx, "(root)", 0);
    resolveRefs(ctx, root, {});
    return root;
}

// Works on an existing component, so references are looked up among the world's current roots
// rather than objects from the same JSON.
void ReadFields(Component& c, const nlohmann::json& fields, const std::string& fileLabel) {
    LoadContext ctx{fileLabel, {}};
    readComponentFields(c, fields, ctx, "(fields)");
    resolveRefs(ctx, nullptr, World::Get().Roots());
}

namespace {
// Mirrors readNode: the keys written here are those it accepts, so the result can be loaded again.
nlohmann::json writeNode(const SceneObject& o, int depth) {
    nlohmann::json n;
    n["name"] = o.name;
    n["tag"] = o.tag;
    n["layer"] = o.layer;
    n["active"] = o.activeSelf();
    if (o.rectTransform()) n["ui"] = true;
    n["transform"] = fields::Dump(*o.transform());
    nlohmann::json comps = nlohmann::json::array();
    for (Component* c : o.components()) {
        // The transform already has its own "transform" key; listing it here too would write it
        // twice.
        if (c == o.transform()) continue;
        nlohmann::json cj = fields::Dump(*c);
        cj["type"] = c->type().name;
        if (auto* b = dynamic_cast<Behaviour*>(c)) cj["enabled"] = b->enabled();
        comps.push_back(cj);
    }
    n["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    // A node at depth 199 is on the last level the loader builds, so its children are dropped here
    // with an error instead of being written and then refused on load.
    if (depth + 1 >= kMaxTreeDepth && !o.children().empty()) {
        Debug::LogError("Writing \"" + o.name + "\": objects nested deeper than " + std::to_string(kMaxTreeDepth) +
                        " levels are left out");
    } else {
        for (auto& ch : o.children()) kids.push_back(writeNode(*ch, depth + 1));
    }
    n["children"] = kids;
    return n;
}
}  // namespace

nlohmann::json WriteObject(const SceneObject& o) { return writeNode(o, 0); }

}  // namespace nf::serialize
