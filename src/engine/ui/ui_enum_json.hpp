#pragma once
// Enum fields of the UI components read from scene files either as their number or as their
// name ("alignment": "MiddleCenter" or 4) and are written as the name. An unknown name or an
// out-of-range number is an error (the loader logs it with the field and keeps the default).
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nf::ui_detail {

template <class E, size_t N>
void EnumToJson(nlohmann::json& j, E e, const std::array<std::string_view, N>& names) {
    auto i = static_cast<size_t>(e);
    if (i < N) j = std::string(names[i]);
    else j = static_cast<int>(e);
}

template <class E, size_t N>
void EnumFromJson(const nlohmann::json& j, E& e, const std::array<std::string_view, N>& names) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || static_cast<size_t>(v) >= N) throw std::runtime_error("value " + std::to_string(v) + " is out of range");
        e = static_cast<E>(v);
        return;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i)
            if (names[i] == s) {
                e = static_cast<E>(i);
                return;
            }
        throw std::runtime_error("unknown value \"" + s + "\"");
    }
    throw std::runtime_error("expected a name or a number");
}

}  // namespace nf::ui_detail

// Declares to_json/from_json for an enum whose values run 0..N-1 in the order of the names.
#define NF_UI_ENUM_JSON(E, ...)                                                                       \
    inline constexpr std::array kNames_##E = {__VA_ARGS__};                                           \
    inline void to_json(nlohmann::json& j, E e) { ::nf::ui_detail::EnumToJson(j, e, kNames_##E); }     \
    inline void from_json(const nlohmann::json& j, E& e) { ::nf::ui_detail::EnumFromJson(j, e, kNames_##E); }
