#include "engine/json/json.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text/text_format.hpp"

namespace nf::json {
namespace {

const Value& nullValue() {
    static const Value v;
    return v;
}

// Deepest nesting of brackets outside strings; stops counting once over the limit.
bool nestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

void writeCompact(const Value& v, std::string& out) {
    switch (v.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded: out += "null"; break;
        case Value::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case Value::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
        case Value::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
        case Value::value_t::number_float: {
            double d = v.get<double>();
            out += std::isfinite(d) ? text::ToText(d) : "null";
            break;
        }
        case Value::value_t::string:
            out += Value(v.get_ref<const std::string&>()).dump(-1, ' ', false, Value::error_handler_t::replace);
            break;
        case Value::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& e : v) {
                if (!first) out.push_back(',');
                first = false;
                writeCompact(e, out);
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
                writeCompact(it.value(), out);
            }
            out.push_back('}');
            break;
        }
        case Value::value_t::binary: out += "null"; break;
    }
}

template <class I>
I clampToInt(double d, I def) {
    if (std::isnan(d)) return def;
    d = std::trunc(d);
    if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(d);
}

}  // namespace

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
    writeCompact(v, out);
    return out;
}

std::optional<Value> ParseValue(std::string_view text, std::string* error) {
    if (!nestingWithin(text, kMaxDepth)) {
        if (error) *error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = std::string("JSON parse error: ") + e.what();
        return std::nullopt;
    }
}

JsonNode::JsonNode(Value value) {
    auto doc = std::make_shared<const Value>(std::move(value));
    node_ = doc.get();
    doc_ = std::move(doc);
}

ParseResult JsonNode::Parse(std::string_view text) {
    ParseResult r;
    std::string error;
    auto v = ParseValue(text, &error);
    if (!v) {
        r.error = error.empty() ? "JSON parse error" : error;
        return r;
    }
    r.node = JsonNode(std::move(*v));
    return r;
}

JsonNode JsonNode::member(std::string_view key) const {
    if (!node_ || !node_->is_object()) return {};
    auto it = node_->find(key);
    if (it == node_->end()) return {};
    return JsonNode(doc_, &*it);
}

JsonNode JsonNode::at(size_t index) const {
    if (!node_ || !node_->is_array() || index >= node_->size()) return {};
    return JsonNode(doc_, &(*node_)[index]);
}

size_t JsonNode::Count() const {
    if (!node_ || !(node_->is_array() || node_->is_object())) return 0;
    return node_->size();
}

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
    if (std::fabs(*n) > std::numeric_limits<float>::max()) return *n < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return static_cast<float>(*n);
}

int JsonNode::AsInt(int def) const {
    if (node_ && node_->is_number_integer()) {
        int64_t i = node_->get<int64_t>();
        if (node_->is_number_unsigned() && node_->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp<int64_t>(i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    auto n = number();
    return n ? clampToInt<int>(*n, def) : def;
}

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
    if (IsAbsent()) return def;
    if (node_->is_boolean()) return node_->get<bool>();
    if (node_->is_string()) {
        const std::string& s = node_->get_ref<const std::string&>();
        if (s.empty()) return def;
        if (auto b = text::ParseBool(s); b && s.find_first_of(" \t\r\n") == std::string::npos) return *b;
        return true;
    }
    return true;
}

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

std::string JsonNode::ToJson() const { return node_ ? Compact(*node_) : std::string(); }

const Value& JsonNode::value() const { return node_ ? *node_ : nullValue(); }

}  // namespace nf::json
