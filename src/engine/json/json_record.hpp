#pragma once
// Records <-> JSON text, fields in declaration order.
//
//   struct Feedback { std::string userId; int type = 0; std::string email; };
//   NF_JSON_RECORD(Feedback, userId, type, email)        // same namespace as the type
//
//   struct Extended : Base { std::string os; };
//   NF_JSON_RECORD_DERIVED(Extended, Base, os)           // Base's fields come first
//
//   std::string text = nf::json::ToJsonText(feedback);   // {"userId":"..","type":0,"email":".."}
//   Feedback f;                                          // defaults as the type sets them
//   if (auto r = nf::json::FromJsonText(text, f); !r) Debug::LogError(r.error);
//
// Writing: one member per field under the field's own name; bool as true/false, integers
// as numbers, float in its shortest form, strings, vectors as arrays, nested records as
// objects, std::optional as the value or null, enums as their number, nf::json::Value as is.
// Reading: members are matched by name; missing (or null) members leave the field as it
// was; unknown members are ignored; a member of the wrong type (a string for an int, a
// fraction or out-of-range number for an int, ...) or text that is not JSON makes the
// whole read fail with an error naming the member, and the target is left untouched.
// Nothing throws.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/json.hpp"

#define NF_JSON_RECORD_FIELD_(f) nf_v(#f, nf_r.f);

#define NF_JSON_RECORD(Type, ...)                                                          \
    template <class NfVisitor>                                                            \
    [[maybe_unused]] void nfJsonFields(NfVisitor& nf_v, Type& nf_r) {                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NF_JSON_RECORD_FIELD_, __VA_ARGS__))     \
    }                                                                                     \
    template <class NfVisitor>                                                            \
    [[maybe_unused]] void nfJsonFields(NfVisitor& nf_v, const Type& nf_r) {               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NF_JSON_RECORD_FIELD_, __VA_ARGS__))     \
    }

#define NF_JSON_RECORD_DERIVED(Type, Base, ...)                                           \
    template <class NfVisitor>                                                            \
    [[maybe_unused]] void nfJsonFields(NfVisitor& nf_v, Type& nf_r) {                     \
        nfJsonFields(nf_v, static_cast<Base&>(nf_r));                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NF_JSON_RECORD_FIELD_, __VA_ARGS__))     \
    }                                                                                     \
    template <class NfVisitor>                                                            \
    [[maybe_unused]] void nfJsonFields(NfVisitor& nf_v, const Type& nf_r) {               \
        nfJsonFields(nf_v, static_cast<const Base&>(nf_r));                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NF_JSON_RECORD_FIELD_, __VA_ARGS__))     \
    }

namespace nf::json {

namespace detail {

struct ProbeVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};

template <class T>
concept Record = requires(T& t, ProbeVisitor& v) { nfJsonFields(v, t); };

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Value toValue(const T& v);

struct Writer {
    Value& out;
    template <class F>
    void operator()(const char* name, const F& field) {
        out[name] = toValue(field);
    }
};

template <class T>
Value toValue(const T& v) {
    if constexpr (Record<T>) {
        Value o = Value::object();
        Writer w{o};
        nfJsonFields(w, v);
        return o;
    } else if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatValue(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(v) ? Value(static_cast<double>(v)) : Value();
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return Value(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Value(std::string(std::string_view(v)));
    } else if constexpr (IsVector<T>::value) {
        Value a = Value::array();
        for (const auto& e : v) a.push_back(toValue(e));
        return a;
    } else if constexpr (IsOptional<T>::value) {
        return v ? toValue(*v) : Value();
    } else {
        static_assert(sizeof(T) == 0, "type cannot be written as JSON: declare it with NF_JSON_RECORD");
    }
}

// Reads j into out; returns false with err = "<path>: <problem>".
template <class T>
bool fromValue(const Value& j, T& out, std::string& err, const std::string& path);

struct Reader {
    const Value& in;
    std::string& err;
    const std::string& path;
    bool ok = true;
    template <class F>
    void operator()(const char* name, F& field) {
        if (!ok) return;
        auto it = in.find(name);
        if (it == in.end() || it->is_null()) return;
        ok = fromValue(*it, field, err, path.empty() ? std::string(name) : path + "." + name);
    }
};

inline bool fail(std::string& err, const std::string& path, const char* what) {
    err = (path.empty() ? std::string("record") : path) + ": " + what;
    return false;
}

template <class T>
bool fromValue(const Value& j, T& out, std::string& err, const std::string& path) {
    if constexpr (Record<T>) {
        if (!j.is_object()) return fail(err, path, "expected an object");
        Reader r{j, err, path};
        nfJsonFields(r, out);
        return r.ok;
    } else if constexpr (std::is_same_v<T, Value>) {
        out = j;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return fail(err, path, "expected true or false");
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return fail(err, path, "expected a number");
        double d = j.get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return fail(err, path, "number out of range");
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using I = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!j.is_number()) return fail(err, path, "expected a whole number");
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return fail(err, path, "number out of range");
            out = static_cast<T>(static_cast<I>(u));
        } else if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            if constexpr (std::is_signed_v<I>) {
                if (i < static_cast<int64_t>(std::numeric_limits<I>::min()) || i > static_cast<int64_t>(std::numeric_limits<I>::max()))
                    return fail(err, path, "number out of range");
            } else {
                if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                    return fail(err, path, "number out of range");
            }
            out = static_cast<T>(static_cast<I>(i));
        } else {
            double d = j.get<double>();
            if (d != std::trunc(d)) return fail(err, path, "expected a whole number");
            if (d < static_cast<double>(std::numeric_limits<I>::min()) || d > static_cast<double>(std::numeric_limits<I>::max()))
                return fail(err, path, "number out of range");
            out = static_cast<T>(static_cast<I>(d));
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return fail(err, path, "expected a string");
        out = j.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return fail(err, path, "expected an array");
        T items;
        items.reserve(j.size());
        size_t i = 0;
        for (const auto& e : j) {
            typename T::value_type item{};
            if (!e.is_null() && !fromValue(e, item, err, path + "[" + std::to_string(i) + "]")) return false;
            items.push_back(std::move(item));
            ++i;
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type item{};
        if (out) item = *out;
        if (!fromValue(j, item, err, path)) return false;
        out = std::move(item);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "type cannot be read from JSON: declare it with NF_JSON_RECORD");
    }
}

}  // namespace detail

struct ReadResult {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

template <class T>
Value ToValue(const T& record) {
    return detail::toValue(record);
}

template <class T>
std::string ToJsonText(const T& record) {
    return Compact(detail::toValue(record));
}

// Reads into `into`, which keeps its values for missing members. On failure `into` is
// left as it was.
template <class T>
ReadResult FromValue(const Value& value, T& into) {
    ReadResult r;
    T copy = into;
    if (detail::fromValue(value, copy, r.error, std::string())) into = std::move(copy);
    return r;
}

template <class T>
ReadResult FromJsonText(std::string_view text, T& into) {
    ReadResult r;
    auto v = ParseValue(text, &r.error);
    if (!v) return r;
    return FromValue(*v, into);
}

// A fresh default T read from text; nullopt (and *error set) on failure.
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string* error = nullptr) {
    T out{};
    ReadResult r = FromJsonText(text, out);
    if (!r) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return out;
}

}  // namespace nf::json
