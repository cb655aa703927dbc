/*
 * Keeps the table of component types and lets callers read or write a component's fields by name
 * as JSON. Types are found by key or by name; each may carry a visit function that presents its
 * fields to a FieldVisitor. Dump, Names and Get collect through DumpVisitor, while Set uses
 * SetVisitor to change one matching field. References to objects travel as hierarchy paths.
 */
#include "engine/core/fields.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace nf {

namespace {
struct Registry {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<const void*, const ComponentType*> byKey;
    std::map<std::string, const ComponentType*, std::less<>> byName;
};
// The function-local static is built on first use, so registration also works from static
// initialisers in other source files.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

namespace detail {
std::string PrettyTypeName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A name that cannot be demangled is used as it is.
    std::string s = (status == 0 && d) ? d : mangled;
    std::free(d);
    // Drop namespaces and template arguments' noise: keep the last plain name.
    size_t lt = s.find('<');
    // Looking for "::" only before the first '<' ignores separators inside the arguments:
    // "nf::Box<nf::A>" becomes "Box<nf::A>".
    std::string head = lt == std::string::npos ? s : s.substr(0, lt);
    size_t colon = head.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}
}  // namespace detail

// The registry owns the type for the rest of the process, and the returned reference stays valid
// as more are added because each type has its own heap allocation. A repeated key points to the
// newest type, whereas a repeated name keeps the first.
const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type, const void* key) {
    auto& r = registry();
    const ComponentType* t = type.get();
    r.types.push_back(std::move(type));
    r.byKey[key] = t;
    auto [it, inserted] = r.byName.emplace(t->name, t);
    if (!inserted) Debug::LogWarning("Component type name \"" + t->name + "\" registered twice; the first one stays");
    return *t;
}

const ComponentType* ComponentRegistry::ByKey(const void* key) {
    auto& r = registry();
    auto it = r.byKey.find(key);
    return it == r.byKey.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, t] : registry().byName) out.push_back(n);
    return out;
}

// Returns null for a null target, for an object of another kind and for a component not yet
// attached.
SceneObject* OwnerOfObject(Object* target) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) return o;
    if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject();
    return nullptr;
}

// ---------------------------------------------------------------- queries
namespace {
// An empty handle and a target without an owner both become JSON null.
nlohmann::json handleJson(const HandleBase& h, const HandleType& type) {
    Object* o = h.object();
    SceneObject* owner = o ? type.ownerOf(o) : nullptr;
    return owner ? nlohmann::json(owner->path()) : nlohmann::json(nullptr);
}

class DumpVisitor : public FieldVisitor {
public:
    nlohmann::json out = nlohmann::json::object();
    // Kept apart from the JSON object, which sorts its keys, so that Names() can report the order
    // in which the fields were visited.
    std::vector<std::string> names;
    void plain(std::string_view n, const PlainRef& r) override {
        out[std::string(n)] = r.get(r.value);
        names.emplace_back(n);
    }
    void handle(std::string_view n, HandleBase& h, const HandleType& t) override {
        out[std::string(n)] = handleJson(h, t);
        names.emplace_back(n);
    }
    void handleList(std::string_view n, const HandleListRef& l) override {
        nlohmann::json a = nlohmann::json::array();
        for (size_t i = 0; i < l.size(l.list); ++i) a.push_back(handleJson(l.at(l.list, i), *l.type));
        out[std::string(n)] = a;
        names.emplace_back(n);
    }
};

// Acts on the first field whose name matches and ignores later ones. Failures are stored in error
// instead of thrown, so Set can log them with the type and field name.
class SetVisitor : public FieldVisitor {
public:
    std::string_view target;
    const nlohmann::json* value = nullptr;
    bool found = false;
    std::string error;
    void plain(std::string_view n, const PlainRef& r) override {
        if (n != target || found) return;
        found = true;
        // A JSON value of the wrong type makes the conversion throw; catching it here turns a bad
        // query into an error message.
        try {
            r.set(r.value, *value);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    void handle(std::string_view n, HandleBase& h, const HandleType& t) override {
        if (n != target || found) return;
        found = true;
        if (value->is_null()) {
            h.reset();
        } else if (value->is_string()) {
            SceneObject* o = SceneObject::Find(value->get<std::string>());
            // The path names an object, and the handle's type then picks what to refer to on it,
            // so an existing object can still yield no target.
            Object* r = o ? t.resolve(o) : nullptr;
            if (!r) error = "no target at \"" + value->get<std::string>() + "\"";
            h.reset(r);
        } else {
            error = "a reference must be a path or null";
        }
    }
    void handleList(std::string_view n, const HandleListRef&) override {
        if (n == target && !found) {
            found = true;
            error = "reference lists cannot be set by query";
        }
    }
};
}  // namespace

namespace fields {
// The component must already have its type set, since type() dereferences that pointer. A type
// without a visit function gives an empty object.
nlohmann::json Dump(Component& c) {
    DumpVisitor v;
    if (c.type().visit) c.type().visit(v, c);
    return v.out;
}

std::vector<std::string> Names(Component& c) {
    DumpVisitor v;
    if (c.type().visit) c.type().visit(v, c);
    return v.names;
}

// Converts every field to read one, so its cost grows with the size of the component. A null
// reference comes back as JSON null, distinct from nullopt for an unknown name.
std::optional<nlohmann::json> Get(Component& c, std::string_view name) {
    nlohmann::json all = Dump(c);
    auto it = all.find(std::string(name));
    if (it == all.end()) return std::nullopt;
    return *it;
}

std::optional<std::string> GetText(Component& c, std::string_view name) {
    auto j = Get(c, name);
    if (!j) return std::nullopt;
    // Strings are returned bare because dump() would add quotes and escapes; the number 5 becomes
    // "5" and a null reference "null".
    if (j->is_string()) return j->get<std::string>();
    return j->dump();
}

// Returns true only if the field was found and accepted the value; both kinds of failure are
// logged.
bool Set(Component& c, std::string_view name, const nlohmann::json& value) {
    SetVisitor v;
    v.target = name;
    v.value = &value;
    if (c.type().visit) c.type().visit(v, c);
    if (!v.found) {
        Debug::LogError("Unknown field \"" + std::string(name) + "\" in " + c.type().name);
        return false;
    }
    if (!v.error.empty()) {
        Debug::LogError("Field \"" + std::string(name) + "\" of " + c.type().name + ": " + v.error);
        return false;
    }
    return true;
}
}  // namespace fields

}  // namespace nf
