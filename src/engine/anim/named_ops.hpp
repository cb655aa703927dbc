#pragma once
// Named operations: the explicit registry through which animation events and
// scene-configured hooks call game code by name. There is no general reflection: a type
// registers each operation it offers, with the one argument kind it takes.
//
// Invoke(target, name, arg) calls every registered operation of that name whose type the
// target is (dynamic_cast), like a message sent to one component. An argument of the wrong
// kind is refused with an error log and the operation is not called. Resolving an Object
// or Asset argument's path to a real object is the caller's job (it passes it as text).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator_model.hpp"
#include "engine/core/log.hpp"

namespace nf {

template <typename Base>
class NamedOperations {
public:
    using Invoker = std::function<void(Base&, const OpArg&)>;

    template <typename T>
    static void Register(const std::string& name, void (T::*fn)()) {
        add<T>(name, OpArg::Kind::None, [fn](Base& b, const OpArg&) { call<T>(b, [&](T& t) { (t.*fn)(); }); });
    }
    template <typename T>
    static void Register(const std::string& name, void (T::*fn)(int)) {
        add<T>(name, OpArg::Kind::Int, [fn](Base& b, const OpArg& a) { call<T>(b, [&](T& t) { (t.*fn)(a.intValue); }); });
    }
    template <typename T>
    static void Register(const std::string& name, void (T::*fn)(float)) {
        add<T>(name, OpArg::Kind::Float,
            [fn](Base& b, const OpArg& a) { call<T>(b, [&](T& t) { (t.*fn)(a.floatValue); }); });
    }
    template <typename T>
    static void Register(const std::string& name, void (T::*fn)(const std::string&)) {
        add<T>(name, OpArg::Kind::Text, [fn](Base& b, const OpArg& a) { call<T>(b, [&](T& t) { (t.*fn)(a.text); }); });
    }
    // Object and asset arguments: the operation gets the argument and resolves its path.
    template <typename T>
    static void RegisterWithArg(const std::string& name, OpArg::Kind kind, std::function<void(T&, const OpArg&)> fn) {
        add<T>(name, kind, [fn](Base& b, const OpArg& a) { call<T>(b, [&](T& t) { fn(t, a); }); });
    }

    // Returns how many operations were called.
    static int Invoke(Base& target, const std::string& name, const OpArg& arg) {
        auto it = table().find(name);
        if (it == table().end()) return 0;
        int called = 0;
        for (const auto& e : it->second) {
            if (!e.accepts(target)) continue;
            if (e.kind != OpArg::Kind::None && e.kind != arg.kind) {
                Debug::LogError("operation " + name + ": wrong argument kind");
                continue;
            }
            e.invoke(target, arg);
            ++called;
        }
        return called;
    }

    static bool Has(const std::string& name) { return table().count(name) > 0; }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& [k, v] : table()) out.push_back(k);
        return out;
    }
    // The argument kind of the operation `name` as `target` offers it (the first registrant
    // whose type the target is); None when the target offers no such operation. Two types may
    // register one name with different kinds: each target answers its own.
    static OpArg::Kind KindOf(const Base& target, const std::string& name) {
        const Entry* e = find(target, name);
        return e ? e->kind : OpArg::Kind::None;
    }
    // True when the target offers an operation of that name.
    static bool Offers(const Base& target, const std::string& name) { return find(target, name) != nullptr; }
    // The argument kind type T registered for `name` (None when T registered no such name).
    template <typename T>
    static OpArg::Kind KindOf(const std::string& name) {
        auto it = table().find(name);
        if (it == table().end()) return OpArg::Kind::None;
        for (const auto& e : it->second)
            if (e.type == typeTag<T>()) return e.kind;
        return OpArg::Kind::None;
    }

private:
    struct Entry {
        OpArg::Kind kind;
        Invoker invoke;
        std::function<bool(const Base&)> accepts;
        const void* type;
    };

    template <typename T>
    static const void* typeTag() {
        static const char tag = 0;
        return &tag;
    }

    static const Entry* find(const Base& target, const std::string& name) {
        auto it = table().find(name);
        if (it == table().end()) return nullptr;
        for (const auto& e : it->second)
            if (e.accepts(target)) return &e;
        return nullptr;
    }

    template <typename T, typename F>
    static void call(Base& b, F&& f) {
        if (auto* t = dynamic_cast<T*>(&b)) f(*t);
    }

    template <typename T>
    static void add(const std::string& name, OpArg::Kind kind, Invoker inv) {
        const void* type = typeTag<T>();
        auto accepts = [](const Base& b) { return dynamic_cast<const T*>(&b) != nullptr; };
        auto& list = table()[name];
        for (auto& e : list)
            if (e.type == type) {  // registering again replaces
                e.kind = kind;
                e.invoke = std::move(inv);
                return;
            }
        list.push_back({kind, std::move(inv), accepts, type});
    }

    static std::map<std::string, std::vector<Entry>>& table() {
        static std::map<std::string, std::vector<Entry>> t;
        return t;
    }
};

}  // namespace nf
