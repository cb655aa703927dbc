#pragma once
// One field visitor per component type (name -> field). It serves scene and template loading,
// Instantiate (reference remapping), saving and the test query API.
//
// Declare the fields as a static function of the component:
//
//   class Spinner : public nf::MonoBehaviour {
//   public:
//       float speed = 90.0f;
//       nf::Handle<nf::SceneObject> target;
//       std::vector<int> steps;
//       static void VisitFields(nf::FieldVisitor& v, Spinner& self) {
//           v.field("speed", self.speed);
//           v.field("target", self.target);   // handles may also be visited with v.ref(...)
//           v.field("steps", self.steps);
//       }
//   };
//   NF_REGISTER_COMPONENT(Spinner);            // in the .cpp (or ComponentRegistry::Register<Spinner>())
//
// Derived components call their base's VisitFields first. Plain fields are any type
// nlohmann::json converts (ints, floats, bools, strings, enums, glm vectors, nf::Color,
// vectors and maps of those, records with their own to_json/from_json). Handles (to scene
// objects or any component type) and vectors of handles are references: in files they are
// object paths relative to the file's root ("Panel/Button"; "" is the root itself), and a
// handle to a component type resolves to the first such component on that object.
//
// Optional static members of a component type: `static constexpr int ExecutionOrder` (lower
// updates first, default 0) and `static constexpr const char* TypeName` (default: the
// registered name).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/handle.hpp"
#include "engine/core/json_glm.hpp"

namespace nf {

class Component;
class SceneObject;

// How to find the object a handle of some type points at, given a scene object.
struct HandleType {
    // Returns the object itself (for Handle<SceneObject>) or its first component of the type.
    Object* (*resolve)(SceneObject*);
    // The scene object that owns `target` (the object itself, or the component's owner).
    SceneObject* (*ownerOf)(Object* target);
};

SceneObject* OwnerOfObject(Object* target);
template <class T>
Object* ResolveHandleTarget(SceneObject* obj);

template <class T>
const HandleType& HandleTypeOf() {
    static const HandleType t{&ResolveHandleTarget<T>, &OwnerOfObject};
    return t;
}

// Access to a vector<Handle<T>> without knowing T.
struct HandleListRef {
    void* list;
    size_t (*size)(void*);
    void (*resize)(void*, size_t);
    HandleBase& (*at)(void*, size_t);
    const HandleType* type;
};

// Access to a plain value through json.
struct PlainRef {
    void* value;
    nlohmann::json (*get)(const void*);
    void (*set)(void*, const nlohmann::json&);  // throws on a type mismatch
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void field(std::string_view name, T& value) {
        if constexpr (IsHandle<T>::value) {
            handle(name, value, HandleTypeOf<typename IsHandle<T>::target>());
        } else if constexpr (IsHandleVector<T>::value) {
            using H = typename T::value_type;
            HandleListRef ref{&value,
                              [](void* l) { return static_cast<T*>(l)->size(); },
                              [](void* l, size_t n) { static_cast<T*>(l)->resize(n); },
                              [](void* l, size_t i) -> HandleBase& { return (*static_cast<T*>(l))[i]; },
                              &HandleTypeOf<typename IsHandle<H>::target>()};
            handleList(name, ref);
        } else {
            PlainRef ref{&value,
                         [](const void* p) { return nlohmann::json(*static_cast<const T*>(p)); },
                         [](void* p, const nlohmann::json& j) { j.get_to(*static_cast<T*>(p)); }};
            plain(name, ref);
        }
    }
    template <class T>
    void ref(std::string_view name, Handle<T>& h) { field(name, h); }

    virtual void plain(std::string_view name, const PlainRef& ref) = 0;
    virtual void handle(std::string_view name, HandleBase& h, const HandleType& type) = 0;
    virtual void handleList(std::string_view name, const HandleListRef& list) = 0;

private:
    template <class T> struct IsHandle : std::false_type {};
    template <class T> struct IsHandle<Handle<T>> : std::true_type { using target = T; };
    template <class T> struct IsHandleVector : std::false_type {};
    template <class T> struct IsHandleVector<std::vector<Handle<T>>> : std::true_type {};
};

// Registered facts about one component type.
struct ComponentType {
    std::string name;
    int executionOrder = 0;
    std::function<Component*()> create;                     // default-constructed, unattached
    std::function<Component*(const Component&)> clone;      // copy of the fields, unattached
    void (*visit)(FieldVisitor&, Component&) = nullptr;     // may be null: no fields
    // Is-a answers of the GetComponent family for this type, one per queried type (see
    // detail::ComponentAs): 0 not asked yet, 1 yes, 2 no. Main thread only.
    mutable std::vector<unsigned char> isA;
};

class ComponentRegistry {
public:
    // Registers T under `name` (default: T::TypeName, else the C++ name without namespaces).
    // Registering the same type again returns the first registration.
    template <class T>
    static const ComponentType& Register(std::string name = {});
    // The type info of T, registering it on first use.
    template <class T>
    static const ComponentType& Of();
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();

    static const ComponentType& Add(std::unique_ptr<ComponentType> type, const void* key);
    static const ComponentType* ByKey(const void* key);
};

namespace detail {
std::string PrettyTypeName(const char* mangled);
template <class T>
inline const char key_of = 0;
}  // namespace detail

template <class T>
const ComponentType& ComponentRegistry::Register(std::string name) {
    if (auto* t = ByKey(&detail::key_of<T>)) return *t;
    auto type = std::make_unique<ComponentType>();
    if (name.empty()) {
        if constexpr (requires { T::TypeName; }) name = T::TypeName;
        else name = detail::PrettyTypeName(typeid(T).name());
    }
    type->name = std::move(name);
    if constexpr (requires { T::ExecutionOrder; }) type->executionOrder = T::ExecutionOrder;
    if constexpr (std::is_default_constructible_v<T>) type->create = [] { return static_cast<Component*>(new T()); };
    if constexpr (requires(FieldVisitor& v, T& t) { T::VisitFields(v, t); })
        type->visit = [](FieldVisitor& v, Component& c) { T::VisitFields(v, static_cast<T&>(c)); };
    if constexpr (std::is_copy_constructible_v<T>) {
        type->clone = [](const Component& c) { return static_cast<Component*>(new T(static_cast<const T&>(c))); };
    }
    return Add(std::move(type), &detail::key_of<T>);
}

template <class T>
const ComponentType& ComponentRegistry::Of() {
    static const ComponentType& t = Register<T>();
    return t;
}

#define NF_REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const ::nf::ComponentType& nf_registered_##T = ::nf::ComponentRegistry::Register<T>(#T)

// Field queries (tests, tools, saving). Values come back as json; handles as the target's
// hierarchy path ("Root/Child") or null.
namespace fields {
std::optional<nlohmann::json> Get(Component& c, std::string_view name);
// Text form: strings unquoted, everything else compact json. Empty optional if no such field.
std::optional<std::string> GetText(Component& c, std::string_view name);
// All fields as one json object.
nlohmann::json Dump(Component& c);
// Sets one plain field from json (handles: a path from the scene roots). False (with an error
// log naming the type and field) when there is no such field or the value does not fit.
bool Set(Component& c, std::string_view name, const nlohmann::json& value);
std::vector<std::string> Names(Component& c);
}  // namespace fields

}  // namespace nf
