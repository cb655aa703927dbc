#pragma once
// Lenient JSON reading for data written by outside tools (charts, event files, server
// answers), on nlohmann-json (ordered: members keep their file order).
//
//   auto parsed = nf::json::JsonNode::Parse(text);
//   if (!parsed) { Debug::LogError(parsed.error); return; }     // never throws
//   const JsonNode& root = parsed.node;
//   int bpm = root["bpm"].AsInt();                 // 0 when missing
//   for (const JsonNode& seg : root["track_1"].Elements()) ...   // missing array: empty
//
// Reading rules (a node that is missing, or a JSON null, is "absent" for these):
// - AsDouble/AsFloat: a JSON number, or a string whose whole text is an invariant number
//   ("150", " 2.5", "1e3"); anything else gives the default (0).
// - AsInt/AsInt64: the number reading cut toward zero, clamped to the type's range.
// - AsBool: JSON true/false; a string "true"/"false" in any letter case; any other
//   non-empty value (numbers, the number 0 included, other strings, arrays, objects)
//   is true; an absent node or an empty string gives the default (false).
// - AsString: a string's characters, a number's shortest text (150.0 -> "150"),
//   "true"/"false" for booleans; absent nodes, arrays and objects give the default ("").
//   Text() is the same but tells absence apart (nullopt).
// - ToJson(): the compact JSON text of the value (a string keeps its quotes; numbers in
//   shortest form); "" for a missing node.
// - Indexing a missing key, an index out of range, or a non-container gives an absent node.
// - Parse refuses (with an error message giving the line and column) texts that are not
//   JSON, nesting deeper than kMaxDepth levels, a string longer than kMaxStringBytes and a
//   text longer than kMaxTextBytes. Numbers beyond the double range (1e309) and NaN are
//   not JSON and refused the same way.
//
// Every JSON the game reads from a file, a pack or a server goes through ParseBounded (or
// the wrappers below): one parser with one set of caps, errors as values.
//
// Nodes are cheap views sharing the parsed document; they are read-only. To build JSON,
// use nf::json::Value (nlohmann::ordered_json) and wrap it: JsonNode(std::move(value)).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::json {

using Value = nlohmann::ordered_json;

// The caps of the one JSON parser. A 100,000-note chart or a 100,000-song list is well
// under kMaxTextBytes; a text above it is refused unread.
inline constexpr int kMaxDepth = 512;
inline constexpr size_t kMaxTextBytes = size_t{192} << 20;
inline constexpr size_t kMaxStringBytes = size_t{16} << 20;

// Why a text was refused, and where (1-based line and column; 0 when the refusal has no
// place, as for the size cap).
struct ParseFailure {
    std::string reason;
    size_t line = 0;
    size_t column = 0;
    // "<kind> at line L, column C: <reason>", or "<kind>: <reason>" without a place.
    std::string Message(std::string_view kind = "malformed JSON") const;
};

// Parses text into a json value of type J (nlohmann::json or nlohmann::ordered_json)
// under the caps. nullopt (with *failure filled) on refusal; never throws. `keep` is
// nlohmann's parser callback: it may drop values while they are read (streaming a long
// list without holding it whole).
template <class J>
std::optional<J> ParseBounded(std::string_view text, ParseFailure& failure,
                              const typename J::parser_callback_t& keep = nullptr);
extern template std::optional<nlohmann::json> ParseBounded<nlohmann::json>(
    std::string_view, ParseFailure&, const nlohmann::json::parser_callback_t&);
extern template std::optional<nlohmann::ordered_json> ParseBounded<nlohmann::ordered_json>(
    std::string_view, ParseFailure&, const nlohmann::ordered_json::parser_callback_t&);

// Typed reading of one member for readers of engine files: obj[key] into `out` when it is
// of the right kind. Absent (or obj not an object): `out` untouched, no error. A wrong kind:
// `out` untouched and the error "<path>.<key>: expected a string" (a string; true or false;
// a whole number in the int range; a number in the float range) is returned.
template <class T>
std::optional<std::string> ReadMember(const nlohmann::json& obj, std::string_view key, T& out, const std::string& path);
extern template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, std::string&, const std::string&);
extern template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, bool&, const std::string&);
extern template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, int&, const std::string&);
extern template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, float&, const std::string&);

// An exception's message without nlohmann's "[json.exception...] " lead.
std::string PlainReason(const std::string& what);

// The file readers' form: nullopt and *error = "<label>: malformed JSON at line L, column C:
// <reason>" on refusal.
std::optional<nlohmann::json> ParseFileJson(std::string_view text, const std::string& label, std::string* error);

// A float stored so that it serialises in its shortest float form (0.1f -> 0.1, not
// 0.10000000149011612).
Value FloatValue(float v);

// Compact text of a value: members in order, numbers in shortest form, NaN/infinity as
// null, invalid UTF-8 in strings replaced by U+FFFD.
std::string Compact(const Value& v);

struct ParseResult;

class JsonNode {
public:
    JsonNode() = default;  // absent
    explicit JsonNode(Value value);

    static ParseResult Parse(std::string_view text);

    bool Exists() const { return node_ != nullptr; }
    bool IsAbsent() const { return node_ == nullptr || node_->is_null(); }
    bool IsNull() const { return node_ != nullptr && node_->is_null(); }
    bool IsObject() const { return node_ && node_->is_object(); }
    bool IsArray() const { return node_ && node_->is_array(); }
    bool IsString() const { return node_ && node_->is_string(); }
    bool IsNumber() const { return node_ && node_->is_number(); }
    bool IsBool() const { return node_ && node_->is_boolean(); }

    template <class K>
    JsonNode operator[](const K& key) const {
        if constexpr (std::is_integral_v<K> && std::is_signed_v<K>) {
            return at(key < 0 ? SIZE_MAX : static_cast<size_t>(key));
        } else if constexpr (std::is_integral_v<K>) {
            return at(static_cast<size_t>(key));
        } else {
            return member(std::string_view(key));
        }
    }
    bool Has(std::string_view key) const { return member(key).Exists(); }

    // Elements of an array (or member values of an object); empty for anything else.
    size_t Count() const;
    std::vector<JsonNode> Elements() const;
    std::vector<std::string> Keys() const;
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    double AsDouble(double def = 0) const;
    float AsFloat(float def = 0) const;
    int AsInt(int def = 0) const;
    int64_t AsInt64(int64_t def = 0) const;
    bool AsBool(bool def = false) const;
    std::string AsString(std::string_view def = "") const;
    std::optional<std::string> Text() const;
    std::string ToJson() const;

    // The underlying value (a null value for an absent node).
    const Value& value() const;

private:
    JsonNode(std::shared_ptr<const Value> doc, const Value* node) : doc_(std::move(doc)), node_(node) {}
    JsonNode member(std::string_view key) const;
    JsonNode at(size_t index) const;
    std::optional<double> number() const;

    std::shared_ptr<const Value> doc_;
    const Value* node_ = nullptr;
};

struct ParseResult {
    JsonNode node;      // absent on failure
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Parses into a plain Value. Returns nullopt and sets *error on failure; never throws.
std::optional<Value> ParseValue(std::string_view text, std::string* error = nullptr);

}  // namespace nf::json
