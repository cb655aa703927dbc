#pragma once
// nlohmann::json conversions for the engine's value types, so field visitors, scene files
// and templates read and write them like any other value.
//   glm::vec2/3/4 : written as [x, y(, z(, w))]; read from such an array or from an object
//                   {"x":..,"y":..,"z":..,"w":..} (missing members stay 0).
//   glm::quat     : written as [x, y, z, w]; read the same way.
//   nf::Color     : written as {"r","g","b","a"}; read from that object (missing alpha = 1),
//                   from [r, g, b(, a)] or from "#RRGGBB(AA)" text.
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"

namespace nf::detail {
template <int N>
inline void ReadFloats(const nlohmann::json& j, float* out) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (j.size() < static_cast<size_t>(N))
            throw std::invalid_argument("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) out[i] = j.at(i).get<float>();
    } else if (j.is_object()) {
        for (int i = 0; i < N; ++i) out[i] = j.contains(names[i]) ? j.at(names[i]).get<float>() : 0.0f;
    } else {
        throw std::invalid_argument("expected an array or an object of numbers");
    }
}
}  // namespace nf::detail

namespace nlohmann {

template <glm::length_t L>
struct adl_serializer<glm::vec<L, float, glm::defaultp>> {
    using V = glm::vec<L, float, glm::defaultp>;
    static void to_json(json& j, const V& v) {
        j = json::array();
        for (glm::length_t i = 0; i < L; ++i) j.push_back(v[i]);
    }
    static void from_json(const json& j, V& v) {
        float f[4] = {0, 0, 0, 0};
        nf::detail::ReadFloats<L>(j, f);
        for (glm::length_t i = 0; i < L; ++i) v[i] = f[i];
    }
};

template <>
struct adl_serializer<glm::quat> {
    static void to_json(json& j, const glm::quat& q) { j = json::array({q.x, q.y, q.z, q.w}); }
    static void from_json(const json& j, glm::quat& q) {
        float f[4];
        nf::detail::ReadFloats<4>(j, f);
        q = glm::quat(f[3], f[0], f[1], f[2]);
    }
};

template <>
struct adl_serializer<nf::Color> {
    static void to_json(json& j, const nf::Color& c) { j = json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
    static void from_json(const json& j, nf::Color& c) {
        if (j.is_string()) {
            if (!nf::Color::TryParseHex(j.get<std::string>(), c))
                throw std::invalid_argument("bad colour text \"" + j.get<std::string>() + "\"");
        } else if (j.is_array()) {
            if (j.size() < 3) throw std::invalid_argument("a colour array needs 3 or 4 numbers");
            c = nf::Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                          j.size() > 3 ? j[3].get<float>() : 1.0f);
        } else if (j.is_object()) {
            c = nf::Color(j.value("r", 0.0f), j.value("g", 0.0f), j.value("b", 0.0f), j.value("a", 1.0f));
        } else {
            throw std::invalid_argument("expected a colour");
        }
    }
};

}  // namespace nlohmann
