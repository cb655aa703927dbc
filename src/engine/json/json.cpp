/*
 * Parses JSON text under size, depth and string caps, writes it back compactly, and reads values
 * either strictly or leniently. Text passes a cheap scan for the caps before the library builds a
 * tree from it, and a refusal at either stage ends up in a ParseFailure with a reason and, where
 * known, a place. ReadMember is the strict side: a wrong kind is reported and not converted.
 * JsonNode is the lenient side: its nodes share ownership of one constant document, and a failed
 * lookup gives an empty node whose readers return the caller's default.
 */
#include "engine/json/json.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/text/text_format.hpp"

namespace nf::json {
namespace {

// One shared null, so that value() can return a reference even for an empty node.
const Value& nullValue() {
    static const Value v;
    return v;
}

// Whole megabytes, rounded down: 1572864 bytes print as "1 MB".
std::string megabytes(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The checks the parser itself does not make, in one pass over the text: nesting depth
// and string length, with the place of the first breach.
bool withinCaps(std::string_view text, ParseFailure& failure) {
    if (text.size() > kMaxTextBytes) {
        failure = ParseFailure{"the text is " + megabytes(text.size()) + ", larger than the " + megabytes(kMaxTextBytes) + " cap", 0, 0};
        return false;
    }
    int depth = 0;
    size_t line = 1, lineStart = 0, stringStart = 0;
    bool inString = false;
    auto refuse = [&](size_t at, std::string reason) {
        // Columns count bytes from 1: a breach at offset 7 on a line starting at offset 5 is
        // column 3.
        failure = ParseFailure{std::move(reason), line, at - lineStart + 1};
        return false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            // Measures the raw text, with an escape counted at its written length, and reports the
            // opening quote as the place.
            if (inString && i - stringStart > kMaxStringBytes)
                return refuse(stringStart, "a string longer than the " + megabytes(kMaxStringBytes) + " cap");
            continue;
        }
        if (c == '"') {
            inString = true;
            stringStart = i;
        } else if (c == '[' || c == '{') {
            // Exactly kMaxDepth levels pass and one more is refused. Brackets inside strings never
            // get here, and whether the kinds of bracket match is left to the parser.
            if (++depth > kMaxDepth) return refuse(i, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::string PlainReason(const std::string& what) {
    std::string_view w = what;
    if (size_t close = w.find("] "); w.starts_with("[json.exception") && close != std::string_view::npos) w.remove_prefix(close + 2);
    if (w.starts_with("parse error")) {
        if (size_t colon = w.find(": "); colon != std::string_view::npos) w.remove_prefix(colon + 2);
    }
    return std::string(w);
}

namespace {

// Builds the value through nlohmann's own DOM builder, keeping the place of a refusal.
template <class J>
class PlacedSax {
public:
    // An empty `keep` is replaced by one that keeps everything, as the builder calls its callback
    // without checking it. The final false turns the builder's own exceptions off.
    PlacedSax(J& out, const typename J::parser_callback_t& keep, ParseFailure& failure)
        : dom_(out, keep ? keep : [](int, nlohmann::detail::parse_event_t, J&) { return true; }, false),
          failure_(failure) {}
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    template <class Position>
    bool parse_error(Position pos, const std::string&, const nlohmann::detail::exception& ex) {
        failure_.reason = PlainReason(ex.what());
        if constexpr (std::is_class_v<Position>) {  // the text parser's place; binary readers give none
            // The library counts finished lines from 0, so one is added to get the line number.
            failure_.line = pos.lines_read + 1;
            failure_.column = pos.chars_read_current_line;
        }
        // False stops the parse, so the first error is the one reported.
        return false;
    }

private:
    nlohmann::detail::json_sax_dom_callback_parser<J> dom_;
    ParseFailure& failure_;
};

// Appends to one shared string through the whole recursion. The root is depth 0, so a scalar
// inside kMaxDepth nested arrays is still written.
void writeCompact(const Value& v, std::string& out, int depth) {
    if (depth > kMaxDepth) {
        out += "null";  // deeper than any parsed text can be: built by code, cut here
        return;
    }
    switch (v.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded: out += "null"; break;
        case Value::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case Value::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
        case Value::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
        case Value::value_t::number_float: {
            double d = v.get<double>();
            // JSON has no spelling for infinity or NaN, so both become null.
            out += std::isfinite(d) ? text::ToText(d) : "null";
            break;
        }
        case Value::value_t::string:
            // The library does the quoting and escaping here. With `replace`, invalid UTF-8 turns
            // into the replacement character; the default handler would throw.
            out += Value(v.get_ref<const std::string&>()).dump(-1, ' ', false, Value::error_handler_t::replace);
            break;
        case Value::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& e : v) {
                if (!first) out.push_back(',');
                first = false;
                writeCompact(e, out, depth + 1);
            }
            out.push_back(']');
            break;
        }
        case Value::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out.push_back(',');
                first = false;
                out += Value(it.key()).dump(-1, ' ', false, Value::error_handler_t::replace);
                out.push_back(':');
                writeCompact(it.value(), out, depth + 1);
            }
            out.push_back('}');
            break;
        }
        // Bytes have no JSON text form.
        case Value::value_t::binary: out += "null"; break;
    }
}

template <class I>
I clampToInt(double d, I def) {
    if (std::isnan(d)) return def;
    d = std::trunc(d);
    if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    // The range tests must come before the cast, which is undefined for values that don't fit. The
    // largest int64_t rounds up to 2^63 as a double, so the test has to be >= and not >.
    if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(d);
}

}  // namespace

// 0.1f goes through the text "0.1" and is stored as the double 0.1; a plain widening would store
// 0.10000000149011612. Infinity and NaN become null.
Value FloatValue(float v) {
    if (!std::isfinite(v)) return Value();
    // The shortest text of the float, read back as a double, prints the same way.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return Value(d);
}

std::string Compact(const Value& v) {
    std::string out;
    writeCompact(v, out, 0);
    return out;
}

std::string ParseFailure::Message(std::string_view kind) const {
    std::string out(kind);
    if (line > 0) out += " at line " + std::to_string(line) + ", column " + std::to_string(column);
    return out + ": " + reason;
}

// Pass a fresh `failure`: a reason left in it from before would be kept when the parser gives
// none. Text after the value is refused too, as sax_parse is strict by default.
template <class J>
std::optional<J> ParseBounded(std::string_view text, ParseFailure& failure, const typename J::parser_callback_t& keep) {
    // Comes first so that text over a cap is refused before memory is spent on a tree.
    if (!withinCaps(text, failure)) return std::nullopt;
    J out;
    try {
        PlacedSax<J> sax(out, keep, failure);
        if (!J::sax_parse(text.begin(), text.end(), &sax)) {
            if (failure.reason.empty()) failure.reason = "not JSON";
            return std::nullopt;
        }
    } catch (const std::exception& e) {  // allocation failures; the builder itself does not throw
        failure = ParseFailure{PlainReason(e.what()), 0, 0};
        return std::nullopt;
    }
    // The caller gets a null value and not a refusal, because the text itself was valid.
    if (out.is_discarded()) out = J();  // the whole value dropped by `keep`
    return out;
}
// The template's body is in this file, so other files can link only against the types instantiated
// here.
template std::optional<nlohmann::json> ParseBounded<nlohmann::json>(std::string_view, ParseFailure&,
                                                                     const nlohmann::json::parser_callback_t&);
template std::optional<nlohmann::ordered_json> ParseBounded<nlohmann::ordered_json>(
    std::string_view, ParseFailure&, const nlohmann::ordered_json::parser_callback_t&);

namespace {
// Never converts between kinds: the string "5" and the number 5.0 are both refused as an int.
template <class T>
std::optional<T> kindOf(const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        // Tested first because is_number_integer() is also true for unsigned numbers, and a huge
        // one read as int64_t would turn negative.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v.get<uint64_t>());
        } else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
        }
    } else {
        // A number beyond float's range, such as 1e300, is refused here so it can't become
        // infinity.
        if (v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()) return static_cast<float>(v.get<double>());
    }
    return std::nullopt;
}

template <class T>
constexpr const char* expectedKind() {
    if constexpr (std::is_same_v<T, std::string>) return "expected a string";
    else if constexpr (std::is_same_v<T, bool>) return "expected true or false";
    else if constexpr (std::is_same_v<T, int>) return "expected a whole number";
    else return "expected a number";
}
}  // namespace

// Returns a message only when the key is present with a wrong kind or range; an explicit null
// counts as wrong. A missing key, or an `obj` that is no object, returns nothing, and in all these
// cases `out` keeps its value, so callers can set defaults beforehand. Path "player" and key "hp"
// holding "ten" give "player.hp: expected a whole number" for an int.
template <class T>
std::optional<std::string> ReadMember(const nlohmann::json& obj, std::string_view key, T& out, const std::string& path) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (auto v = kindOf<T>(*it)) {
        out = std::move(*v);
        return std::nullopt;
    }
    return (path.empty() ? std::string(key) : path + "." + std::string(key)) + ": " + expectedKind<T>();
}
// A further type needs its own line here and its own branch in kindOf and expectedKind, whose last
// branch treats the type as a float.
template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, std::string&, const std::string&);
template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, bool&, const std::string&);
template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, int&, const std::string&);
template std::optional<std::string> ReadMember(const nlohmann::json&, std::string_view, float&, const std::string&);

std::optional<nlohmann::json> ParseFileJson(std::string_view text, const std::string& label, std::string* error) {
    ParseFailure failure;
    auto v = ParseBounded<nlohmann::json>(text, failure);
    // `error` may be null, and it is left untouched on success.
    if (!v && error) *error = label + ": " + failure.Message();
    return v;
}

std::optional<Value> ParseValue(std::string_view text, std::string* error) {
    ParseFailure failure;
    auto v = ParseBounded<Value>(text, failure);
    if (!v && error) *error = failure.Message("JSON parse error");
    return v;
}

JsonNode::JsonNode(Value value) {
    auto doc = std::make_shared<const Value>(std::move(value));
    // The raw pointer is taken before the move empties `doc`. It stays valid because the document
    // is const and doc_ keeps it alive.
    node_ = doc.get();
    doc_ = std::move(doc);
}

ParseResult JsonNode::Parse(std::string_view text) {
    ParseResult r;
    std::string error;
    auto v = ParseValue(text, &error);
    if (!v) {
        // Ensures that a failed result carries some text.
        r.error = error.empty() ? "JSON parse error" : error;
        return r;
    }
    r.node = JsonNode(std::move(*v));
    return r;
}

// A miss gives an empty node, so lookups can be chained without checks in between. A found member
// shares doc_, so even a small node keeps the whole document alive.
JsonNode JsonNode::member(std::string_view key) const {
    if (!node_ || !node_->is_object()) return {};
    auto it = node_->find(key);
    if (it == node_->end()) return {};
    return JsonNode(doc_, &*it);
}

JsonNode JsonNode::at(size_t index) const {
    // The bounds test is needed because the library's const operator[] does not check the index.
    if (!node_ || !node_->is_array() || index >= node_->size()) return {};
    return JsonNode(doc_, &(*node_)[index]);
}

size_t JsonNode::Count() const {
    // Scalars count as 0 here, while the library's size() would say 1.
    if (!node_ || !(node_->is_array() || node_->is_object())) return 0;
    return node_->size();
}

// For an object these are the member values without their keys, in stored order.
std::vector<JsonNode> JsonNode::Elements() const {
    std::vector<JsonNode> out;
    if (!node_ || !(node_->is_array() || node_->is_object())) return out;
    out.reserve(node_->size());
    for (const auto& e : *node_) out.push_back(JsonNode(doc_, &e));
    return out;
}

std::vector<std::string> JsonNode::Keys() const {
    std::vector<std::string> out;
    if (!IsObject()) return out;
    for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it.key());
    return out;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> out;
    if (!IsObject()) return out;
    for (auto it = node_->begin(); it != node_->end(); ++it) out.emplace_back(it.key(), JsonNode(doc_, &it.value()));
    return out;
}

// Strings holding a number are accepted as well; booleans, arrays and objects are not. The numeric
// readers below fall back on this.
std::optional<double> JsonNode::number() const {
    if (!node_) return std::nullopt;
    if (node_->is_number()) return node_->get<double>();
    if (node_->is_string()) return text::ParseDouble(node_->get_ref<const std::string&>());
    return std::nullopt;
}

double JsonNode::AsDouble(double def) const {
    auto n = number();
    return n ? *n : def;
}

float JsonNode::AsFloat(float def) const {
    auto n = number();
    if (!n) return def;
    // Pins the value to float's range, so 1e300 gives the largest float and -1e300 its negative.
    if (std::fabs(*n) > std::numeric_limits<float>::max()) return *n < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return static_cast<float>(*n);
}

// Whole numbers are clamped, so 5000000000 gives 2147483647. Fractions and numeric strings go
// through clampToInt, so 2.9 gives 2.
int JsonNode::AsInt(int def) const {
    if (node_ && node_->is_number_integer()) {
        int64_t i = node_->get<int64_t>();
        // An unsigned value above INT64_MAX does not fit `i`, so it is answered before `i` is
        // used.
        if (node_->is_number_unsigned() && node_->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp<int64_t>(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    auto n = number();
    return n ? clampToInt<int>(*n, def) : def;
}

// Integers avoid the detour through double, which can't hold every whole number above 2^53:
// 9007199254740993 comes back exact.
int64_t JsonNode::AsInt64(int64_t def) const {
    if (node_ && node_->is_number_unsigned()) {
        uint64_t u = node_->get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (node_ && node_->is_number_integer()) return node_->get<int64_t>();
    auto n = number();
    return n ? clampToInt<int64_t>(*n, def) : def;
}

bool JsonNode::AsBool(bool def) const {
    // Has to come first, because the lines below dereference node_.
    if (IsAbsent()) return def;
    if (node_->is_boolean()) return node_->get<bool>();
    if (node_->is_string()) {
        const std::string& s = node_->get_ref<const std::string&>();
        if (s.empty()) return def;
        // A string with a space, tab or line break in it is never read as a boolean word, so "
        // false" falls through to true.
        if (auto b = text::ParseBool(s); b && s.find_first_of(" \t\r\n") == std::string::npos) return *b;
        return true;
    }
    // Numbers get here whatever their value, so 0 gives true, and so does an empty array.
    return true;
}

// Scalars only. Arrays and objects give nothing, so AsString returns its default for them; ToJson
// is the way to get their text.
std::optional<std::string> JsonNode::Text() const {
    if (IsAbsent()) return std::nullopt;
    switch (node_->type()) {
        case Value::value_t::string: return node_->get<std::string>();
        case Value::value_t::boolean: return std::string(node_->get<bool>() ? "true" : "false");
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float: return Compact(*node_);
        default: return std::nullopt;
    }
}

std::string JsonNode::AsString(std::string_view def) const {
    auto t = Text();
    return t ? std::move(*t) : std::string(def);
}

// An empty string means there is no node, while a JSON null gives "null".
std::string JsonNode::ToJson() const { return node_ ? Compact(*node_) : std::string(); }

// The reference points into the shared document, so it must not outlive the last node that holds
// it.
const Value& JsonNode::value() const { return node_ ? *node_ : nullValue(); }

}  // namespace nf::json
