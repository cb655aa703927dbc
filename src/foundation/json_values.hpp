#pragma once
// Lenient reading of JSON values written by outside tools (chart editors, event
// exporters). These are the only rules the chart, event and song readers use:
//
// - number: a JSON number, or text holding a number in invariant form ("1.5", " 2e3 ",
//   "+4"); anything else (missing, null, bool, object, unparsable text) is 0. Values that
//   are not finite read as 0; floats are clamped to the float range.
// - int: the number cut toward zero and clamped to the int range.
// - bool: JSON true/false; text "true"/"false" in any letter case; any other non-empty
//   value (the number 0 included) is true; missing, null or empty text is false.
// - text: a string's characters, a number's shortest decimal form (150.0 gives "150"),
//   "true"/"false" for a bool, compact JSON for arrays and objects; missing or null has
//   no text.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nf::music::jsonv {

using Json = nlohmann::json;

// The member `key` of `obj`, or nullptr when obj is not an object or has no such key.
const Json* Member(const Json& obj, std::string_view key);
// Element `index` of `arr`, or nullptr when arr is not an array or is too short.
const Json* Element(const Json& arr, size_t index);

double Number(const Json* v);
float Float(const Json* v);
int Int(const Json* v);
bool Bool(const Json* v);
std::optional<std::string> Text(const Json* v);

// Shortest decimal form of a number as the game writes it ("150", "1.5", "-0.25").
std::string ShortestNumberText(double value);
// Compact JSON text of a value, numbers in their shortest decimal form; strings keep
// their double quotes. Empty for a missing value.
std::string CompactText(const Json* v);
// Parses text as a number in invariant form; nullopt when it is not one.
std::optional<double> ParseNumberText(std::string_view text);

// Shorthands for members.
inline float FloatAt(const Json& obj, std::string_view key) { return Float(Member(obj, key)); }
inline int IntAt(const Json& obj, std::string_view key) { return Int(Member(obj, key)); }
inline bool BoolAt(const Json& obj, std::string_view key) { return Bool(Member(obj, key)); }
inline std::optional<std::string> TextAt(const Json& obj, std::string_view key) {
    return Text(Member(obj, key));
}

}  // namespace nf::music::jsonv
