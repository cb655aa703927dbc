#include "engine/core/serialize.hpp"

#include <set>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nf::serialize {

namespace {

struct PendingRef {
    HandleBase* handle;
    const HandleType* type;
    std::string path;
    std::string label;
};

struct LoadContext {
    std::string file;
    std::vector<PendingRef> refs;
};

class ReadVisitor : public FieldVisitor {
public:
    ReadVisitor(const nlohmann::json& obj, LoadContext& ctx, std::string typeName)
        : obj_(obj), ctx_(ctx), type_(std::move(typeName)) {}

    void plain(std::string_view n, const PlainRef& r) override {
        auto it = obj_.find(std::string(n));
        if (it == obj_.end()) return;
        seen_.emplace(n);
        try {
            r.set(r.value, *it);
        } catch (const std::exception& e) {
            Debug::LogError(ctx_.file + ": field \"" + std::string(n) + "\" of " + type_ + ": " + e.what());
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
            Debug::LogError(ctx_.file + ": field \"" + std::string(n) + "\" of " + type_ + ": expected an array of paths");
            return;
        }
        l.resize(l.list, it->size());
        for (size_t i = 0; i < it->size(); ++i) readRef(n, (*it)[i], l.at(l.list, i), *l.type);
    }
    void reportUnknown() const {
        for (auto& [k, v] : obj_.items()) {
            if (k == "type" || k == "enabled") continue;
            if (!seen_.count(k)) Debug::LogError(ctx_.file + ": unknown field \"" + k + "\" in " + type_);
        }
    }

private:
    void readRef(std::string_view n, const nlohmann::json& j, HandleBase& h, const HandleType& t) {
        if (j.is_null()) {
            h.reset();
        } else if (j.is_string()) {
            h.reset();
            ctx_.refs.push_back({&h, &t, j.get<std::string>(), "field \"" + std::string(n) + "\" of " + type_});
        } else {
            Debug::LogError(ctx_.file + ": field \"" + std::string(n) + "\" of " + type_ + ": a reference must be a path or null");
        }
    }
    const nlohmann::json& obj_;
    LoadContext& ctx_;
    std::string type_;
    std::set<std::string, std::less<>> seen_;
};

void readComponentFields(Component& c, const nlohmann::json& fields, LoadContext& ctx) {
    if (!fields.is_object()) return;
    ReadVisitor v(fields, ctx, c.type().name);
    if (c.type().visit) c.type().visit(v, c);
    v.reportUnknown();
}

SceneObject* readNode(const nlohmann::json& node, SceneObject* parent, bool templ, LoadContext& ctx) {
    if (!node.is_object()) {
        Debug::LogError(ctx.file + ": an object entry is not a JSON object");
        return nullptr;
    }
    std::string name = node.value("name", std::string("Object"));
    bool ui = node.value("ui", false);
    SceneObject* o = World::NewObject(name, parent, ui, templ && !parent);
    static const std::set<std::string, std::less<>> known{"name", "tag", "layer", "active", "ui", "transform", "components", "children"};
    for (auto& [k, v] : node.items())
        if (!known.count(k)) Debug::LogError(ctx.file + ": unknown key \"" + k + "\" on object \"" + name + "\"");
    try {
        if (node.contains("tag")) o->tag = node.at("tag").get<std::string>();
        if (node.contains("layer")) o->layer = node.at("layer").get<int>();
        if (node.contains("active")) {
            // Set the flag only: waking happens once the whole tree exists.
            World::SetActiveSelfQuiet(o, node.at("active").get<bool>());
        }
    } catch (const std::exception& e) {
        Debug::LogError(ctx.file + ": object \"" + name + "\": " + e.what());
    }
    if (auto it = node.find("transform"); it != node.end()) readComponentFields(*o->transform(), *it, ctx);
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (auto& cn : *it) {
            if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string()) {
                Debug::LogError(ctx.file + ": a component of \"" + name + "\" has no \"type\"");
                continue;
            }
            std::string typeName = cn["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type || !type->create) {
                Debug::LogError(ctx.file + ": unknown component type \"" + typeName + "\" on \"" + name + "\"");
                continue;
            }
            if (typeName == "Transform" || typeName == "RectTransform") {
                readComponentFields(*o->transform(), cn, ctx);
                continue;
            }
            Component* c = World::AttachQuiet(o, *type);
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && cn.contains("enabled") && cn["enabled"].is_boolean())
                World::SetEnabledQuiet(b, cn["enabled"].get<bool>());
            readComponentFields(*c, cn, ctx);
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it) readNode(ch, o, templ, ctx);
    return o;
}

void resolveRefs(LoadContext& ctx, SceneObject* templateRoot, const std::vector<SceneObject*>& roots) {
    for (auto& r : ctx.refs) {
        SceneObject* target = nullptr;
        std::string_view p = r.path;
        if (templateRoot) {
            target = (p.empty() || p == ".") ? templateRoot : templateRoot->FindChild(p);
        } else {
            size_t slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            for (SceneObject* root : roots)
                if (root->name == first) {
                    target = slash == std::string_view::npos ? root : root->FindChild(p.substr(slash + 1));
                    if (target) break;
                }
        }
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
    if (scene.is_object() && scene.contains("objects") && scene["objects"].is_array()) list = &scene["objects"];
    else if (scene.is_array()) list = &scene;
    if (!list) {
        Debug::LogError(fileLabel + ": a scene file needs an \"objects\" array");
        return;
    }
    std::vector<SceneObject*> roots;
    for (auto& node : *list)
        if (SceneObject* o = readNode(node, nullptr, false, ctx)) roots.push_back(o);
    resolveRefs(ctx, nullptr, roots);
    for (SceneObject* r : roots) World::Propagate(r, true);
}

SceneObject* LoadTemplate(const nlohmann::json& node, const std::string& fileLabel) {
    LoadContext ctx{fileLabel, {}};
    if (!node.is_object()) {
        Debug::LogError(fileLabel + ": a template must be a JSON object");
        return nullptr;
    }
    SceneObject* root = readNode(node, nullptr, true, ctx);
    resolveRefs(ctx, root, {});
    return root;
}

void ReadFields(Component& c, const nlohmann::json& fields, const std::string& fileLabel) {
    LoadContext ctx{fileLabel, {}};
    readComponentFields(c, fields, ctx);
    resolveRefs(ctx, nullptr, World::Get().Roots());
}

nlohmann::json WriteObject(const SceneObject& o) {
    nlohmann::json n;
    n["name"] = o.name;
    n["tag"] = o.tag;
    n["layer"] = o.layer;
    n["active"] = o.activeSelf();
    if (o.rectTransform()) n["ui"] = true;
    n["transform"] = fields::Dump(*o.transform());
    nlohmann::json comps = nlohmann::json::array();
    for (Component* c : o.components()) {
        if (c == o.transform()) continue;
        nlohmann::json cj = fields::Dump(*c);
        cj["type"] = c->type().name;
        if (auto* b = dynamic_cast<Behaviour*>(c)) cj["enabled"] = b->enabled();
        comps.push_back(cj);
    }
    n["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    for (auto& ch : o.children()) kids.push_back(WriteObject(*ch));
    n["children"] = kids;
    return n;
}

}  // namespace nf::serialize
