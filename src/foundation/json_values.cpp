/*
 * Reads loosely typed JSON values into plain C++ ones, falling back to a default instead of
 * failing when a value is absent or of another kind. Member and Element give a pointer into the
 * caller's tree, or null, and the converters accept that null, so a lookup can feed a conversion
 * directly. Such a pointer is good only while the tree lives and that part of it is unchanged.
 */
#include "foundation/json_values.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace nf::music::jsonv {

const Json* Member(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The bounds test comes first because indexing a const array past its end is undefined in the JSON
// library.
const Json* Element(const Json& arr, size_t index) {
    if (!arr.is_array() || index >= arr.size()) return nullptr;
    return &arr[index];
}

std::optional<double> ParseNumberText(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars rejects a leading plus and leading blanks, so they are stripped first: " +1.5 "
    // gives 1.5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Only plain decimal forms: from_chars would also take "inf" and "nan".
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value,
                               std::chars_format::general);
    // The whole text must be consumed: "1-2" passes the character filter but stops after the 1, so
    // it is refused. Out-of-range input is refused through ec.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double Number(const Json* v) {
    if (v == nullptr) return 0.0;
    double d = 0.0;
    if (v->is_number()) {
        d = v->get<double>();
    } else if (v->is_string()) {
        d = ParseNumberText(v->get_ref<const std::string&>()).value_or(0.0);
    }
    // A node built in code can hold infinity or NaN; callers get 0 instead.
    return std::isfinite(d) ? d : 0.0;
}

// Integers convert straight to float, which avoids rounding twice through double. Other values are
// clamped first, since casting a double beyond float's range is undefined.
float Float(const Json* v) {
    if (v != nullptr && v->is_number_integer()) {
        // Exact for the usual small values; large ones round like any float.
        return v->is_number_unsigned() ? static_cast<float>(v->get<uint64_t>())
                                       : static_cast<float>(v->get<int64_t>());
    }
    constexpr double kMax = std::numeric_limits<float>::max();
    double d = Number(v);
    if (d > kMax) d = kMax;
    if (d < -kMax) d = -kMax;
    return static_cast<float>(d);
}

int Int(const Json* v) {
    if (v != nullptr && v->is_number_integer()) {
        constexpr int64_t lo = std::numeric_limits<int>::min();
        constexpr int64_t hi = std::numeric_limits<int>::max();
        // is_number_integer also holds for unsigned nodes, so these are handled first; read as
        // int64_t, a huge one could turn negative. 3000000000 gives 2147483647.
        if (v->is_number_unsigned()) {
            uint64_t u = v->get<uint64_t>();
            return u > static_cast<uint64_t>(hi) ? static_cast<int>(hi) : static_cast<int>(u);
        }
        int64_t i = v->get<int64_t>();
        return static_cast<int>(i < lo ? lo : (i > hi ? hi : i));
    }
    // Fractions drop toward zero, so 12.9 gives 12 and "-2.7" gives -2. The limits are tested
    // before the cast, which is undefined out of range.
    double d = std::trunc(Number(v));
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool Bool(const Json* v) {
    if (v == nullptr || v->is_null()) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (s.empty()) return false;
        if (EqualsIgnoreCase(s, "false")) return false;
        return true;  // "true" in any case, and any other non-empty text
    }
    return true;  // numbers (0 included), arrays, objects
}

std::string ShortestNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) return "0";
    // Whole values below 1e15 fit long long exactly and print without exponent or fraction: 3.0
    // gives "3".
    if (std::trunc(value) == value && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

static std::string NumberJsonText(const Json& v) {
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return ShortestNumberText(v.get<double>());
}

// Strings come back without quotes, and JSON null counts as absent; arrays and objects become
// compact JSON.
std::optional<std::string> Text(const Json* v) {
    if (v == nullptr || v->is_null()) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number()) return NumberJsonText(*v);
    if (v->is_boolean()) return std::string(v->get<bool>() ? "true" : "false");
    return v->dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Unlike Text, this keeps JSON form: a string stays quoted and escaped, null gives "null", and
// only a missing value gives empty text.
std::string CompactText(const Json* v) {
    if (v == nullptr) return {};
    if (v->is_number()) return NumberJsonText(*v);
    return v->dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace nf::music::jsonv
